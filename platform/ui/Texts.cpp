/*
 * Supplies the grid's texts and sets up the language they appear in. A startup hook runs Install,
 * which makes the Czech locale the default and adds the translators to the application. The other
 * functions look their text up by tr at each call, so they return the English source when no
 * translator has it. Names of operators and summaries come from switches over the enums, and the
 * composed texts fill translated patterns with them.
 */
#include "Texts.h"

#include "FilterCriteria.h"
#include "Summary.h"
#include "Values.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace kis::ui {

void Texts::Install()
{
    // QPointer turns null when the application object is destroyed, so a later one is set up anew,
    // even at the same address. A plain pointer could take it for the old one.
    static QPointer<QCoreApplication> installedFor;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedFor == app)
        return;
    installedFor = app;
    // Numbers and dates are Czech whatever the machine's locale: "6,5" is six and a half even
    // under C.UTF-8, and Qt's own widgets and dialogs write and read them so.
    QLocale::setDefault(CzechLocale());
    // The translator belongs to the application, which deletes it. One that fails to load is
    // deleted at once, and its texts stay in the source language.
    auto load = [app](const QString& name, const QString& folder) {
        auto* translator = new QTranslator(app);
        if (translator->load(name, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    };
    load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt searches the translator installed last first, so these texts come before those of Qt's
    // own file.
    load(QStringLiteral("kis_ui_cs"), QStringLiteral(":/kis/translations"));
}

namespace {
// Texts come in as soon as the application object exists, as the grid's texts did when the
// package that replaced them was loaded.
void InstallTexts()
{
    Texts::Install();
}
} // namespace
// The macro pastes its argument into the name of a helper function, so it needs a plain name such
// as InstallTexts and can't take Texts::Install.
Q_COREAPP_STARTUP_FUNCTION(InstallTexts)

QString Texts::OperatorName(FilterOperator op)
{
    // Each text is a whole literal inside tr, because Qt's translation tools collect the sources
    // from the code; a text put together at run time would not be found. Without a default label a
    // compiler can warn of an enumerator that has no case.
    switch (op) {
    case FilterOperator::Equal:
        return tr("equals");
    case FilterOperator::NotEqual:
        return tr("does not equal");
    case FilterOperator::Less:
        return tr("is less than");
    case FilterOperator::LessEqual:
        return tr("is less than or equal to");
    case FilterOperator::Greater:
        return tr("is greater than");
    case FilterOperator::GreaterEqual:
        return tr("is greater than or equal to");
    case FilterOperator::Like:
        return tr("like");
    case FilterOperator::NotLike:
        return tr("not like");
    case FilterOperator::Between:
        return tr("between");
    case FilterOperator::NotBetween:
        return tr("not between");
    case FilterOperator::InList:
        return tr("in");
    case FilterOperator::NotInList:
        return tr("not in");
    case FilterOperator::Yesterday:
        return tr("is yesterday");
    case FilterOperator::Today:
        return tr("is today");
    case FilterOperator::Tomorrow:
        return tr("is tomorrow");
    case FilterOperator::Last7Days:
        return tr("is last 7 days");
    case FilterOperator::LastWeek:
        return tr("is last week");
    case FilterOperator::Last14Days:
        return tr("is last 14 days");
    case FilterOperator::LastTwoWeeks:
        return tr("is last two weeks");
    case FilterOperator::Last30Days:
        return tr("is last 30 days");
    case FilterOperator::LastMonth:
        return tr("is last month");
    case FilterOperator::LastYear:
        return tr("is last year");
    case FilterOperator::Past:
        return tr("is past");
    case FilterOperator::ThisWeek:
        return tr("is this week");
    case FilterOperator::ThisMonth:
        return tr("is this month");
    case FilterOperator::ThisYear:
        return tr("is this year");
    case FilterOperator::Next7Days:
        return tr("is next 7 days");
    case FilterOperator::NextWeek:
        return tr("is next week");
    case FilterOperator::Next14Days:
        return tr("is next 14 days");
    case FilterOperator::NextTwoWeeks:
        return tr("is next two weeks");
    case FilterOperator::Next30Days:
        return tr("is next 30 days");
    case FilterOperator::NextMonth:
        return tr("is next month");
    case FilterOperator::NextYear:
        return tr("is next year");
    case FilterOperator::Future:
        return tr("is future");
    case FilterOperator::IsNull:
        return tr("is blank");
    case FilterOperator::IsNotNull:
        return tr("is not blank");
    case FilterOperator::BeginsWith:
        return tr("begins with");
    case FilterOperator::DoesNotBeginWith:
        return tr("does not begin with");
    case FilterOperator::EndsWith:
        return tr("ends with");
    case FilterOperator::DoesNotEndWith:
        return tr("does not end with");
    case FilterOperator::Contains:
        return tr("contains");
    case FilterOperator::DoesNotContain:
        return tr("does not contain");
    }
    // Reached only by a value that is none of the cases above; the caller gets a null string.
    return {};
}

QString Texts::BoolOperatorName(BoolOperator op)
{
    switch (op) {
    case BoolOperator::And:
        return tr("AND");
    case BoolOperator::Or:
        return tr("OR");
    case BoolOperator::NotAnd:
        return tr("NOT AND");
    case BoolOperator::NotOr:
        return tr("NOT OR");
    }
    return {};
}

QString Texts::SummaryName(SummaryKind kind)
{
    switch (kind) {
    case SummaryKind::None:
        return tr("None");
    case SummaryKind::Sum:
        return tr("Sum");
    case SummaryKind::Min:
        return tr("Min");
    case SummaryKind::Max:
        return tr("Max");
    case SummaryKind::Count:
        return tr("Count");
    case SummaryKind::Average:
        return tr("Average");
    }
    return {};
}

QString Texts::SummaryText(SummaryKind kind, const QString& value)
{
    // The value goes in as it is, so the caller formats it. Both arguments are given to one arg
    // call, which replaces the marks in a single pass: a "%2" inside the first text is left alone,
    // while chained calls would fill it.
    return tr("%1: %2").arg(SummaryName(kind), value);
}

QString Texts::GroupRow(const QString& caption, const QString& value, int count)
{
    // QString::number doesn't group thousands, so 1234 rows show as "1234" under the Czech locale
    // too.
    return GroupRow(caption, value, QString::number(count));
}

QString Texts::GroupRow(const QString& caption, const QString& value, const QString& summaries)
{
    // The pattern is translated as well, so a translation may change its order or punctuation.
    // "City", "Brno" and "Sum: 10" give "City: Brno (Sum: 10)" in the source wording.
    return tr("%1: %2 (%3)").arg(caption, value, summaries);
}

} // namespace kis::ui
