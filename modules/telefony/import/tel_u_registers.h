#pragma once

#include <QByteArray>
#include <QString>

namespace kis::fb {
class Attachment;
class Transaction;
} // namespace kis::fb

namespace telefony {

// What the imports read of the registers, in their transaction.

// The call format description of an operator's statements. ETelImportError ConfigMissing when the
// operator does not exist or has none, ConfigInvalid when it is no XML document; the message names
// the operator and where its description belongs.
QByteArray ReadOperatorDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                   int operatorId);

struct TTelPbx
{
    int TypeId = 0;
    QString Prefixes;      // its own special dialing codes, separated by ";"
    int Communication = 0; // TYP_KOMUNIKACE: 2 means its calls are read from its own database
    QString TypeName;
};

// ETelImportError Failed when the PBX does not exist.
TTelPbx ReadPbx(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId);
// The call format description of a PBX type; ConfigMissing or ConfigInvalid as for an operator.
QByteArray ReadPbxTypeDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                  int typeId);

// Where a PBX keeps its calls; every value empty when it does not keep them in a database.
struct TTelPbxConnection
{
    QString DbName;
    QString DbUserName;
    QString DbPassword;
    QString HostName;
};

TTelPbxConnection ReadPbxConnection(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                    int pbxId);

} // namespace telefony
