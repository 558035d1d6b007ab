// The floor for the program's first window: an empty QWizard with one page, shown at once, with the
// same Qt and the same style request as the program. scripts/bench times both from outside.
//
//   bench_bare_wizard

#include <QApplication>
#include <QWizard>
#include <QWizardPage>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // As the program asks for it; where the style does not exist Qt keeps its default, for both.
    QApplication::setStyle(QStringLiteral("windowsvista"));
    QWizard wizard;
    wizard.addPage(new QWizardPage);
    wizard.show();
    return application.exec();
}
