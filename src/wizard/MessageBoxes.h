#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's message boxes. Their texts carry outside data (server answers, file names,
// document lines), so they are plain text: in QMessageBox's default format a text that looks like
// markup is rendered, links included.
namespace MessageBoxes {

// A box with one OK button, shown modally like QMessageBox::critical; returns once it is closed.
void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

inline void critical(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Critical, title, text);
}

inline void information(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Information, title, text);
}

} // namespace MessageBoxes
