#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TacScanSourceDialog;
}

// The scanner chooser: one line a device found; OK or a double click takes the marked one.
class TacScanSourceDialog : public QDialog
{
    Q_OBJECT
public:
    TacScanSourceDialog(const QStringList& devices, QWidget* parent = nullptr);
    ~TacScanSourceDialog() override;

    // The marked line, -1 for none.
    int SelectedIndex() const;

private:
    std::unique_ptr<Ui::TacScanSourceDialog> m_ui;
};
