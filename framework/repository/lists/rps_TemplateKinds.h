#pragma once

#include "appframe/runtime/ac_Exception.h"

#include <QString>

// What a list window keeps per user besides its own layout: templates (a grid layout), filters
// and views (a layout with its filter), each an item "<kind>.<name>" of the window's settings
// domain. Passed as 0, 1 or 2.
enum TTypeFormTemplate
{
    tfTemplates = 0,
    tfFilters = 1,
    tfViews = 2
};

// What the edit dialog is opened for.
enum TTemplatesState
{
    tsNew = 0,
    tsOpen = 1,
    tsDuplikate = 2
};

// Raised when an item cannot be saved.
class EInsertTemplateError : public EacException
{
public:
    explicit EInsertTemplateError(const QString& message, QObject* sender = nullptr)
        : EacException(message, sender)
    {}
};

// The internal parameters of the two dialogs.
inline constexpr char csTemplateKind[] = "TYP";
inline constexpr char csTemplateState[] = "STATE";
inline constexpr char csTemplateName[] = "TEMPLATE";
inline constexpr char csTemplateDescription[] = "DESCRIPTION";
inline constexpr char csTemplateAvailability[] = "AVAILABILITY";
inline constexpr char csTemplatePathLength[] = "PATHLENGTH";
inline constexpr char csTemplateLastItem[] = "LAST_ITEM";
inline constexpr char csTemplateFormClass[] = "FORMCLASS";
inline constexpr char csTemplateCaption[] = "CAPTION";
inline constexpr char csTemplateActiveView[] = "PACTIVEVIEW";
inline constexpr char csTemplateFilterControl[] = "PFILTERCONTROL";

// "Templates", "Filters" or "Views": the first part of an item's name.
QString TemplateKindName(TTypeFormTemplate kind);
// The item's own name as the user gave it: its stored name without the kind in front, dots
// included ("Templates.Léto.2026" gives "Léto.2026").
QString TemplateItemName(const QString& settingName, TTypeFormTemplate kind);
// The settings domain of a list window class.
QString TemplatesDomain(const QString& formClass);
// The longest own name an item may have: the whole stored name stays within what the settings
// database keeps.
int TemplateNameMaxLength(const QString& domain, TTypeFormTemplate kind);
