#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's message boxes. Their texts carry outside data (server answers, file names,
// document lines), so they are plain text: in QMessageBox's default format a text that looks like
// markup is rendered, links included.
namespace MessageBoxes {

// Every text of the box as plain text, the informative text too: QMessageBox gives that one its own
// label, which setTextFormat() leaves rendering markup and opening links.
void makePlainText(QMessageBox &box);

// A box with one OK button, shown modally like QMessageBox::critical; returns once it is closed.
// details, when given, go below the text in smaller print.
void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
          const QString &details = {});

inline void critical(QWidget *parent, const QString &title, const QString &text, const QString &details = {})
{
    show(parent, QMessageBox::Critical, title, text, details);
}

inline void information(QWidget *parent, const QString &title, const QString &text,
                        const QString &details = {})
{
    show(parent, QMessageBox::Information, title, text, details);
}

} // namespace MessageBoxes
