/*
 * Builds and takes apart the dotted names under which templates, filters and views are stored, and
 * works out how long a user's own name may be.
 */
#include "rps_TemplateKinds.h"

namespace {

// Room for the full name "<domain>.<kind>.<name>" with a margin the stored names keep.
constexpr int NamesRoom = 199;

} // namespace

QString TemplateKindName(TTypeFormTemplate kind)
{
    switch (kind) {
    case tfFilters:
        return QStringLiteral("Filters");
    case tfViews:
        return QStringLiteral("Views");
    case tfTemplates:
        break;
    }
    return QStringLiteral("Templates");
}

QString TemplateItemName(const QString& settingName, TTypeFormTemplate kind)
{
    const QString prefix = TemplateKindName(kind) + u'.';
    if (settingName.startsWith(prefix, Qt::CaseInsensitive))
        return settingName.mid(prefix.size());
    // Without the kind in front, the part after the last dot is taken; with no dot, -1 + 1 = 0
    // keeps the whole name.
    return settingName.mid(settingName.lastIndexOf(u'.') + 1);
}

QString TemplatesDomain(const QString& formClass)
{
    return QStringLiteral("Forms.") + formClass;
}

int TemplateNameMaxLength(const QString& domain, TTypeFormTemplate kind)
{
    // Domain "Forms.Abc" (9) with "Views" (5) leaves 199 - 9 - 5 = 185 characters.
    return NamesRoom - static_cast<int>(domain.size() + TemplateKindName(kind).size());
}
