#include "ao_Persons.h"

#include "ao_Companies.h"

TaoPersons::TaoPersons(TrpsAdminObject* parent)
    : TrpsAdminObject(parent), m_database(qobject_cast<TaoDatabase*>(parent))
{
    SetNodeCaption(QStringLiteral("Přiřazení osob a uživatelů"));
    SetLevelID(QStringLiteral("UsersAssigment"));
}
