#include "MessageBoxes.h"

#include <QPushButton>

namespace MessageBoxes {

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // Built as the static QMessageBox functions build theirs, which offer no text format.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    box.exec();
}

} // namespace MessageBoxes
