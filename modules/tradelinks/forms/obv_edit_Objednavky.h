#pragma once

#include "agenda/agd_EditForm.h"

struct TGloDetailParts;
class TGloLookupList;
class TrpsDBGridLookup;
class QLineEdit;

// An order with its ordered goods below it: each item (the goods, the computer it is for and a
// note) is written in place beside the list and saved with the order.
class TObvEditObjednavky : public TAgdMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TObvEditObjednavky(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
    ~TObvEditObjednavky() override;

    const TGloDetailParts& Goods() const { return *m_goods; }
    TrpsDBGridLookup* GoodsLookup() const { return m_goodsLookup; }

protected:
    void AfterInit() override;

private:
    QWidget* GoodsPanel();

    TGloLookupList* m_goodsList;
    TrpsDBGridLookup* m_goodsLookup = nullptr;
    std::unique_ptr<TGloDetailParts> m_goods;
};
