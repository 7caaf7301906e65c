#pragma once

#include <QApplication>

// The application object of the desktop program: an error that no window handled reaches the
// application centre's exception handling instead of ending the program.
class TKestrovanApplication : public QApplication
{
    Q_OBJECT
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
