#include "ModalBoxCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QString shownText(const QAbstractButton *button)
{
    return QString(button->text()).remove(QLatin1Char('&'));
}

} // namespace

ModalBoxCloser::ModalBoxCloser(QMessageBox::StandardButton answer)
    : answer(answer)
{
    connect(&timer, &QTimer::timeout, this, &ModalBoxCloser::poll);
    timer.start(20);
}

void ModalBoxCloser::poll()
{
    answering.removeIf([](const QPointer<QMessageBox> &box) {
        return !box || !box->isVisible();
    });
    const auto isNew = [this](QMessageBox *box) {
        return box && box->isVisible() && !answering.contains(box);
    };

    QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!isNew(box)) {
        box = nullptr;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (auto *candidate = qobject_cast<QMessageBox *>(window); isNew(candidate)) {
                box = candidate;
                break;
            }
        }
    }
    if (!box)
        return;

    Box record{box->windowTitle(), box->text(),  box->informativeText(), box->icon(), {},
               box->textFormat(),  Qt::PlainText};
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (!box->informativeText().isEmpty() && label->text() == box->informativeText())
            record.informativeTextFormat = label->textFormat();
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        if (!button->isVisible())
            continue;
        record.visibleButtons.append(box->standardButton(button));
        record.visibleButtonTexts.append(shownText(button));
        if (box->focusWidget() == button)
            record.focusedButtonText = shownText(button);
    }
    if (box->defaultButton())
        record.defaultButtonText = shownText(box->defaultButton());
    seen.append(record);
    answering.append(box);

    // Answered from the event loop, not from here: when the answer opens another modal box, that
    // box's loop runs inside the answer, and this timer does not fire again while poll() runs.
    QTimer::singleShot(0, this, [this, target = QPointer<QMessageBox>(box)] {
        if (target)
            respond(target);
    });
}

void ModalBoxCloser::respond(QMessageBox *box)
{
    if (escape) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    }
    if (!answerText.isEmpty()) {
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons) {
            if (shownText(button) == answerText) {
                button->click();
                return;
            }
        }
        box->reject();
        return;
    }
    if (QAbstractButton *button = box->button(answer))
        button->click();
    else
        box->reject();
}
