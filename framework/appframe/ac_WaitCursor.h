#pragma once

#include <QCursor>
#include <QGuiApplication>

// The SQL-wait cursor for the life of the object (nothing without a window system).
class TacSQLWaitCursor
{
public:
    TacSQLWaitCursor()
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    ~TacSQLWaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    TacSQLWaitCursor(const TacSQLWaitCursor&) = delete;
    TacSQLWaitCursor& operator=(const TacSQLWaitCursor&) = delete;

private:
    const bool m_shown = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
};
