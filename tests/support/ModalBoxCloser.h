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
        // The informative text's own label's format; PlainText when the box has none.
        Qt::TextFormat informativeTextFormat;
        // As the player reads them, mnemonic markers dropped: "Remove", "Cancel".
        QStringList visibleButtonTexts;
        QString defaultButtonText;
        // The button that has the keyboard focus once the box is active.
        QString focusedButtonText;
    };

    // Clicks `answer` on each box it finds.
    explicit ModalBoxCloser(QMessageBox::StandardButton answer = QMessageBox::Ok);
    // Presses Escape on each box instead, as a player dismissing it would.
    void pressEscapeInstead() { escape = true; }
    // Clicks the button that reads text instead (a button of the box's own, not a standard one).
    void clickButtonNamed(const QString &text) { answerText = text; }

    const QList<Box> &boxes() const { return seen; }

private:
    void poll();
    void respond(QMessageBox *box);

    QMessageBox::StandardButton answer;
    QString answerText;
    bool escape = false;
    QTimer timer;
    QList<Box> seen;
    // Boxes recorded whose answer has not closed them yet.
    QList<QPointer<QMessageBox>> answering;
};
