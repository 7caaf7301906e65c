/*
 * Builds the order editor: the base form makes the order's own fields from the shared description,
 * and the constructor adds the ordered goods as a detail with its own SQL, list columns and input
 * panel. The goods list for the lookup is created first, attached to the lookup while the panel is
 * built, and opened only in AfterInit().
 */
#include "obv_edit_Objednavky.h"

#include "obv_RegisterDescriptions.h"

#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The column name serves twice: POZNAMKA gives the object name edPOZNAMKA and the dataField
// property POZNAMKA. The length should agree with the width of the database column.
QLineEdit* TextEdit(const char* field, int length, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setProperty("dataField", QLatin1String(field));
    edit->setMaxLength(length);
    return edit;
}

} // namespace

TObvEditObjednavky::TObvEditObjednavky(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TAgdMDEditForm(ObvRegisters::Objednavky(), owner, parameters, internalParameters),
      m_goodsList(new TGloLookupList(*this, QStringLiteral("select * from P_OBV_ZBOZI_SELECT(NULL)")))
{
    // One list serves both the insert and the update call, so the two procedures must take the
    // same columns in the same order.
    const QStringList written{QStringLiteral("ID_OBJEDNAVKY"), QStringLiteral("ID_ZBOZI"),
                              QStringLiteral("POZNAMKA"), QStringLiteral("JMENO_POCITACE")};
    TGloDetail goods;
    goods.Name = QStringLiteral("Detail");
    goods.Caption = QStringLiteral("&Zboží");
    // The same procedure serves both reads: here the id goes in second place, while RefreshSQL
    // below puts it in the first.
    goods.SelectSQL = QStringLiteral("select * from P_OBV_OBJEDNAVKY_ZBOZI_SELECT(NULL, :ID)");
    goods.RefreshSQL = QStringLiteral("select * from P_OBV_OBJEDNAVKY_ZBOZI_SELECT(:ID, NULL)");
    goods.InsertSQL = GloProcedureCall(QStringLiteral("P_OBV_OBJEDNAVKY_ZBOZI_INSERT"), written);
    goods.ModifySQL = GloProcedureCall(QStringLiteral("P_OBV_OBJEDNAVKY_ZBOZI_UPDATE"), written);
    goods.DeleteSQL = QStringLiteral("execute procedure P_OBV_OBJEDNAVKY_ZBOZI_DELETE(:ID)");
    goods.GeneratorName = QStringLiteral("G_OBV_OBJEDNAVKY_ZBOZI_ID");
    goods.TableName = QStringLiteral("OBV_OBJEDNAVKY_ZBOZI");
    goods.ForeignKeyFieldName = QStringLiteral("ID_OBJEDNAVKY");
    goods.Columns = {{QStringLiteral("NAZEV_PRODUKRU"), QStringLiteral("Produkt"), 200},
                     {QStringLiteral("POCET_UZIVATELU"), QStringLiteral("Počet uživatelů"), 100},
                     {QStringLiteral("JMENO_POCITACE"), QStringLiteral("Jméno počítače"), 150},
                     {QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200}};
    goods.Sorting = {QStringLiteral("NAZEV_PRODUKRU")};
    goods.Required = {{QStringLiteral("ID_ZBOZI"), QStringLiteral("Zboží")}};
    // GoodsPanel() runs as an argument of this call and sets m_goodsLookup, so the next line,
    // which uses the pointer, can't be moved above it.
    m_goods = std::make_unique<TGloDetailParts>(GloAddDetail(*this, goods, GoodsPanel()));
    m_goods->Properties->SetStartControl(m_goodsLookup);
    // The row is read again for the product the list shows.
    m_goods->Properties->AfterDataPost = [this](kis::data::DataSet&) {
        // The test stands inside the deferred lambda, so it looks at the detail that is current
        // when the lambda runs, not at the moment of posting.
        Later([this] {
            if (CurrentDetail() == m_goods->Properties)
                DetailDataRefresh();
        });
    };
}

// Defined here, where TGloDetailParts is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
TObvEditObjednavky::~TObvEditObjednavky() = default;

QWidget* TObvEditObjednavky::GoodsPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlZbozi"));
    panel->setMinimumWidth(300);
    auto* layout = new QFormLayout(panel);
    m_goodsLookup = new TrpsDBGridLookup(panel);
    m_goodsLookup->setObjectName(QStringLiteral("lcZbozi"));
    m_goodsLookup->setProperty("dataField", QStringLiteral("ID_ZBOZI"));
    m_goodsList->Attach(*m_goodsLookup, QStringLiteral("ID"), QStringLiteral("NAZEV"),
                        QStringLiteral("Zboží"), QStringLiteral("TObvGridZbozi"),
                        QStringLiteral("TObvEditZbozi"));
    layout->addRow(QStringLiteral("Z&boží:"), m_goodsLookup);
    layout->addRow(QStringLiteral("Jméno &počítače:"), TextEdit("JMENO_POCITACE", 65, panel));
    layout->addRow(QStringLiteral("Poz&námka:"), TextEdit("POZNAMKA", 100, panel));
    // Has to follow the addRow() calls, since those create the labels from the given texts.
    for (QLabel* label : panel->findChildren<QLabel*>())
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return panel;
}

void TObvEditObjednavky::AfterInit()
{
    TAgdMDEditForm::AfterInit();
    // A failure to open the goods list is reported and goes no further, so the order form still
    // finishes its start.
    try {
        m_goodsList->Open();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
    }
}
