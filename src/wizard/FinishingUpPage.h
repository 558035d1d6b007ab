#pragma once

#include <QWizardPage>

class FinishingUpPage : public QWizardPage
{
public:
    FinishingUpPage();
};
