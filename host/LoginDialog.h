#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace kestrovan {

// Server, port, user and password of the first connection. An empty server means the
// databases on this computer (the embedded engine).
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);

    QString Server() const;
    int Port() const;
    QString User() const;
    QString Password() const;
    void SetServer(const QString& server, int port);
    void SetUser(const QString& user);

private:
    QLineEdit* m_server;
    QSpinBox* m_port;
    QLineEdit* m_user;
    QLineEdit* m_password;
};

} // namespace kestrovan
