#include "ApplicationIcon.h"

#include <QApplication>

namespace ApplicationIcon {

QIcon icon()
{
    QIcon icon;
    // Rendered from the drawing at each size: Qt's own scaling of one large picture blurs the small ones.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/corvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

void install()
{
    QApplication::setWindowIcon(icon());
}

} // namespace ApplicationIcon
