#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QWidget;
class TrpsEditForm;

// Who may be chosen as the worker of a record (a trip's driver, a machine's operator): any worker
// for a user who may act for other people (bit 32 of the module's rights) or who is a responsible
// person of the chosen vehicle or machine; otherwise the user himself, and the choice is locked.
struct TAgdOwnPersonRule
{
    QString Module;       // "vehiclelog"
    QString PersonField;  // "ID_RIDICE"
    QString SubjectField; // "ID_VOZIDLA"
    // Rows when the person (:ID_OSOBY) is responsible for the subject (named as SubjectField).
    QString ResponsibleSql;
};
void AgdApplyOwnPersonRule(TrpsEditForm& form, QWidget& personControl, const TAgdOwnPersonRule& rule);

// Fields that become required by flags of the chosen subject: each flag read by the query (over
// :ID, the subject's key) makes its fields required when it is 1. The display labels are the
// captions given beside the fields.
struct TAgdFlagRequirement
{
    QString Flag;
    std::vector<std::pair<QString, QString>> Fields; // field, caption
};
void AgdRequireByFlags(TrpsEditForm& form, const QString& subjectField, const QString& flagsSql,
                       const std::vector<TAgdFlagRequirement>& requirements);

// Makes the fields (field, caption) required or not and repaints the required marks.
void AgdSetRequired(TrpsEditForm& form, const std::vector<std::pair<QString, QString>>& fields,
                    bool required);

// Whether the editor's record is being changed or made.
bool AgdEditing(const TrpsEditForm& form);
