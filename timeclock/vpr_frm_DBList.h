#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TVprFrmDBList;
}

// The choice of the company database. Its creation connects to the settings database and reads
// the databases open to the user: with none or exactly one the choice is decided at once and the
// dialog is never shown; with several the user picks one.
class TVprFrmDBList : public QDialog
{
    Q_OBJECT
public:
    explicit TVprFrmDBList(QWidget* parent = nullptr);
    ~TVprFrmDBList() override;

    Ui::TVprFrmDBList& Form() const { return *m_ui; }
    // The choice was made during creation (a database name was set, or there is none to take).
    bool Decided() const { return m_decided; }

    void accept() override;

private:
    void Fill();
    void Take(const QString& name, const QString& fullName);

    std::unique_ptr<Ui::TVprFrmDBList> m_ui;
    bool m_decided = false;
};
