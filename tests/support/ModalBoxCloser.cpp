#include "ModalBoxCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

ModalBoxCloser::ModalBoxCloser(QMessageBox::StandardButton answer)
    : answer(answer)
{
    connect(&timer, &QTimer::timeout, this, &ModalBoxCloser::poll);
    timer.start(20);
}

void ModalBoxCloser::poll()
{
    QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (auto *candidate = qobject_cast<QMessageBox *>(window); candidate && candidate->isVisible()) {
                box = candidate;
                break;
            }
        }
    }
    if (!box)
        return;

    Box record{box->windowTitle(), box->text(), box->informativeText(), box->icon(), {}};
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons)
        if (button->isVisible())
            record.visibleButtons.append(box->standardButton(button));
    seen.append(record);

    if (escape) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    }
    if (QAbstractButton *button = box->button(answer))
        button->click();
    else
        box->reject();
}
