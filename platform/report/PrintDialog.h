#pragma once

#include "Printing.h"

#include <QDialog>

#include <memory>

namespace Ui {
class PrintDialog;
}

namespace kis::report {

// The dialog "Tisk": a printer with copies and pages, or a file in one of the export formats.
class PrintDialog : public QDialog
{
    Q_OBJECT
public:
    PrintDialog(int pageCount, QWidget* parent = nullptr);
    ~PrintDialog() override;

    PrintChoice Choice() const;

    void accept() override;

private:
    void Browse();
    void FormatChanged();

    std::unique_ptr<Ui::PrintDialog> m_ui;
};

} // namespace kis::report
