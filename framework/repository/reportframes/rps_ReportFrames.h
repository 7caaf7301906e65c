/*
 * Declares the concrete report frames, which add nothing to the generic frame but a type, a name
 * and a constructor. What each one offers comes from the descriptor that the source file looks up
 * by class name, so behaviour is changed there and not here. Q_OBJECT gives each class a
 * meta-object with its own name, by which the registry and the class creator tell them apart. The
 * constructors all share one argument list.
 */
#pragma once

#include "rps_ReportFrame.h"

// The report parameter frames of the shared registers, each a report frame class of its own name
// (the name reports store and the settings domain use) over its descriptor.

class TfraDatumMoje : public TrpsReportFrame
{
    Q_OBJECT
public:
    // Q_INVOKABLE puts the constructor into the meta-object, where QMetaObject::newInstance
    // matches it by argument types; keep the signature the same in every frame class. This frame
    // has a single date and the Contacts flag.
    Q_INVOKABLE explicit TfraDatumMoje(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};

// The plainest of the dated frames: a date range without lists or a count.
class TfraDatumOdDatumDo : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDo(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
};

// The date range counterpart of TfraDatumMoje, with the same Contacts flag.
class TfraDatumOdDatumDoMoje : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoMoje(QWidget* parent = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
};

// A date range and a count with bounds 1 and 1000.
class TfraDatumOdDatumDoPocet : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoPocet(QWidget* parent = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

// A date range and the subjects list, which also names a list procedure.
class TfraDatumOdDatumDoSub : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoSub(QWidget* parent = nullptr,
                                               const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};

// Fills the same parameter key, "Subjekt", as TfraDatumOdDatumDoSub, but from the callers and
// without a list procedure.
class TfraDatumOdDatumDoSubjekt : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoSubjekt(QWidget* parent = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
};

// A date range and the phones, with NoDataText on.
class TfraDatumOdDatumDoTelefon : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoTelefon(QWidget* parent = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
};

// TfraDatumOdDatumDoTelefon with a count added, bounds 1 and 1000.
class TfraDatumOdDatumDoTelefonPocet : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoTelefonPocet(QWidget* parent = nullptr,
                                                        const TVarList* parameters = nullptr,
                                                        const TVarList* internalParameters = nullptr);
};

// The only frame with a time range beside its dates; its phone list has NoDataText off.
class TfraDatumOdDoTelefonCas : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDoTelefonCas(QWidget* parent = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

// Carries two lists, phones and then branches, with PhoneOrBranch set.
class TfraDatumOdDoTelefonPob : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDoTelefonPob(QWidget* parent = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

// As TfraDatumOdDoTelefonPob with a count, and MinusOne for an empty selection.
class TfraDatumOdDoTelefonPocetPob : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDoTelefonPocetPob(QWidget* parent = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);
};

// A date range, the units and a caption for special items.
class TfraDatumOdDoUtvar : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDoUtvar(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
};

// Like TfraDatumOdDoUtvar but over persons, with SpecialAsNumber and ListFailureRuns set.
class TfraDatumOdDoOsoby : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDoOsoby(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
};

// One list of contacts, without dates.
class TfraFirmy : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraFirmy(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                   const TVarList* internalParameters = nullptr);
};

// The person contacts queried with own set to 1.
class TfraMojeKontakty : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraMojeKontakty(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
};

// Differs from TfraMojeKontakty only in its name and in own being 0; both fill "Osoby".
class TfraOsoby : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraOsoby(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                   const TVarList* internalParameters = nullptr);
};

// The units without dates; an empty selection is set to AllRows.
class TfraUtvar : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraUtvar(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                   const TVarList* internalParameters = nullptr);
};

// The same units list as TfraUtvar, but with another special caption and the default
// EmptySelection.
class TfraUtvarPolozka : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraUtvarPolozka(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
};
