#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TVprFrmPrihlaseni;
}

// The time clock's login: user name, password and, in the full layout, the database server and
// its port. The name, server and port are kept for the next start; the password never is.
class TVprFrmPrihlaseni : public QDialog
{
    Q_OBJECT
public:
    explicit TVprFrmPrihlaseni(QWidget* parent = nullptr);
    ~TVprFrmPrihlaseni() override;

    Ui::TVprFrmPrihlaseni& Form() const { return *m_ui; }
    QString UserName() const;
    QString Password() const;
    QString Server() const;
    int Port() const;
    bool Compact() const { return m_compact; }

    // The port a missing or silent ini file gives.
    static QString DefaultPort() { return QStringLiteral("35050"); }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EditChanged();
    void SetCompact(bool compact);

    std::unique_ptr<Ui::TVprFrmPrihlaseni> m_ui;
    bool m_compact = false;
    bool m_shown = false;
};
