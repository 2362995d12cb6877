// Writes one of the icon's hand-drawn bitmaps as a PNG, pixel for pixel.
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BITMAP.xpm OUTPUT.png\n", argv[0]);
        return EXIT_FAILURE;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return EXIT_FAILURE;
    }
    return icon.save(QString::fromLocal8Bit(argv[2]), "PNG") ? EXIT_SUCCESS : EXIT_FAILURE;
}
