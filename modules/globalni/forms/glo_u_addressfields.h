#pragma once

#include "glo_u_detail.h"

#include <QObject>
#include <QPointer>

#include <memory>

class TGloLookupList;
class TrpsEditForm;
class TrpsMDEditForm;
class QWidget;

namespace Ui {
class TGloEditCustomAdresy;
}
namespace kis::data {
class DataSet;
}

// The choices of an address: its municipality, country, type and a post code with its
// municipality. Choosing a municipality sets its country; choosing a post code from the list sets
// the code and the municipality it belongs to (a code shared by two municipalities is listed twice),
// while a code typed by hand changes neither.
class TGloAddressFields : public QObject
{
    Q_OBJECT
public:
    TGloAddressFields(TrpsEditForm& form, Ui::TGloEditCustomAdresy& controls, kis::data::DataSet& address);

    // Reads the lists; throws when the database refuses.
    void Open();
    // The post-code row of the list chosen, by its ID: as a user's choice from the drop-down.
    void ChoosePostCode(int postCodeID);

private:
    void MunicipalityChanged();

    TrpsEditForm& m_form;
    Ui::TGloEditCustomAdresy& m_controls;
    QPointer<kis::data::DataSet> m_address;
    TGloLookupList* m_municipalities;
    TGloLookupList* m_countries;
    TGloLookupList* m_types;
    TGloLookupList* m_postCodes;
    bool m_choosing = false;
};

// The columns an address is written with, after its ID.
QStringList GloAddressColumns();
// The addresses of a person or a firm (owner "ID_OSOBY" or "ID_FIRMY") as a detail of its editor.
TGloDetail GloAddressDetail(const QString& ownerField);

// The addresses of a person or a firm as the first detail of its editor, opened in the address editor
// given. A firm's are also edited in place beside their grid, with the registered office; a
// person's each in the address editor's own window only.
class TGloSubjectAddresses : public QObject
{
    Q_OBJECT
public:
    enum class Editing
    {
        InPlace,
        InEditor
    };

    TGloSubjectAddresses(TrpsMDEditForm& form, const QString& ownerField, const QString& editClassName,
                         Editing editing);
    ~TGloSubjectAddresses() override;

    const TGloDetailParts& Parts() const { return m_parts; }
    // Reads the lists of the fields edited in place; throws when the database refuses.
    void Open();

private:
    std::unique_ptr<Ui::TGloEditCustomAdresy> m_panel;
    TGloAddressFields* m_fields = nullptr;
    TGloDetailParts m_parts;
};
