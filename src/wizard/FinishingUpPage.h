#pragma once

#include <QWizardPage>

class FinishingUpPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit FinishingUpPage(QWidget *parent = nullptr);
};
