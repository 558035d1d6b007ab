#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

// Answers the message boxes that code under test opens, modal or not, and records what they said.
// Arm it before the code that opens the box runs: a modal box blocks the test until answered.
// The answer is given from the event loop, so a box whose answer opens the next box is fine.
class ModalBoxCloser : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QString informativeText;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> visibleButtons;
        Qt::TextFormat textFormat;
    };

    // Clicks `answer` on each box it finds.
    explicit ModalBoxCloser(QMessageBox::StandardButton answer = QMessageBox::Ok);
    // Presses Escape on each box instead, as a player dismissing it would.
    void pressEscapeInstead() { escape = true; }

    const QList<Box> &boxes() const { return seen; }

private:
    void poll();
    void respond(QMessageBox *box);

    QMessageBox::StandardButton answer;
    bool escape = false;
    QTimer timer;
    QList<Box> seen;
    // Boxes recorded whose answer has not closed them yet.
    QList<QPointer<QMessageBox>> answering;
};
