#include "ui/icons/window_icon.h"

#include "ui/icons/teilerwerk.xpm"

#include <QDirIterator>
#include <QPixmap>

namespace teilerwerk {

QIcon WindowIcon()
{
    QIcon icon{QPixmap(teilerwerk_xpm)};
    // The resource holds the desktop's icon at every size but 32 px.
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files);
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

}  // namespace teilerwerk
