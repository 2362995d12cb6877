#pragma once

#include <QIcon>

namespace teilerwerk {

// The window's icon: at 32 px the 16-colour image of the scissors, at every other size the
// desktop's icon, drawn from the same scissors.
QIcon WindowIcon();

}  // namespace teilerwerk
