#include "WidgetStyle.h"

#include <QApplication>
#include <QStyle>

namespace WidgetStyle {

QString apply()
{
    QApplication::setStyle(QStringLiteral("windowsvista"));
    const QString name = QApplication::style() ? QApplication::style()->name() : QString();
    qInfo().noquote() << QStringLiteral("Widget style: %1.").arg(name);
    return name;
}

} // namespace WidgetStyle
