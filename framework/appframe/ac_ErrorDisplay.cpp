/*
 * Sends each error text to the default log first, then to a replacement display if one is set,
 * otherwise to a message box. Without a QApplication no box can be shown, and the log alone gets
 * it.
 */
#include "ac_ErrorDisplay.h"

#include "ac_Logger.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Created on first use, so a display can be set even during static initialisation.
TacErrorDisplay& Replacement()
{
    static TacErrorDisplay display;
    return display;
}

void Show(const QString& text)
{
    if (TacLogger* logger = DefaultLogger())
        logger->Writeln(text, lfTimeStamp);
    if (Replacement())
        Replacement()(text);
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Chyba"), text);
}

} // namespace

void SetErrorDisplay(TacErrorDisplay display)
{
    Replacement() = std::move(display);
}

void acShowDatabaseErrorBox(const QString& text)
{
    Show(text);
}

void acShowDatabaseException(const std::exception& error, const QString& text, QObject*)
{
    Show(text.isEmpty() ? QString::fromUtf8(error.what()) : text + u'\n' + QString::fromUtf8(error.what()));
}
