#include "MessageBoxes.h"

#include <QLabel>
#include <QPushButton>

namespace MessageBoxes {

void makePlainText(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    const QList<QLabel *> labels = box.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
          const QString &details)
{
    // Built as the static QMessageBox functions build theirs, which offer no text format.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setInformativeText(details);
    makePlainText(box);
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    box.exec();
}

} // namespace MessageBoxes
