#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

// An action of a list window: named, captioned, with its hint, category and shared picture,
// reacting to its shortcut only in the window that holds the focus.
QAction* NewGridAction(QWidget* form, const char* name, const QString& caption, const QString& hint,
                       const QString& category, int image = -1, const QKeySequence& shortcut = {},
                       bool checkable = false);

// The categories of the list window's actions.
inline const QString csCategoryEditing = QStringLiteral("Editace");
inline const QString csCategoryView = QStringLiteral("Zobrazení");
inline const QString csCategoryGrid = QStringLiteral("Grid");
inline const QString csCategoryConfiguration = QStringLiteral("Konfigurace");
