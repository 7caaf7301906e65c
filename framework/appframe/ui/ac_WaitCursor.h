#pragma once

#include <QCursor>
#include <QGuiApplication>

// A cursor shape for the life of the object (nothing without a window system).
template <Qt::CursorShape Shape> class TacOverrideCursor
{
public:
    TacOverrideCursor()
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Shape));
    }
    ~TacOverrideCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    TacOverrideCursor(const TacOverrideCursor&) = delete;
    TacOverrideCursor& operator=(const TacOverrideCursor&) = delete;

private:
    const bool m_shown = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
};

// While the database works.
using TacSQLWaitCursor = TacOverrideCursor<Qt::BusyCursor>;
// While the program works on its own.
using TacHourGlassCursor = TacOverrideCursor<Qt::WaitCursor>;
