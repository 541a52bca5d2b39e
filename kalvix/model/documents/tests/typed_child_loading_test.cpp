// Reading a stored oven or product into an object of another class.
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/documents/typed_child_loading.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/afx/archive.h"

#include <gtest/gtest.h>

namespace typed_child_loading_test {

// An oven kind with a member of its own, stored after the oven record.
class CLineTestOven : public COven
{
    DECLARE_SERIAL(CLineTestOven)
public:
    void Serialize(CArchive& ar) override
    {
        COven::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteClass(RUNTIME_CLASS(CLineTestOven));
            ar << m_nExtra;
        } else {
            ar.ReadClass(RUNTIME_CLASS(CLineTestOven));
            ar >> m_nExtra;
        }
    }
    int m_nExtra = 7;
};
IMPLEMENT_SERIAL(CLineTestOven, COven, 1 | VERSIONABLE_SCHEMA)

namespace {

// A record holding an oven and a product as children "Oven" and "Product".
class Holder : public CObject
{
public:
    void Serialize(CArchive& ar) override
    {
        CStructuredStorage* storage = CModelStorage::StorageOf(ar);
        if (ar.IsStoring()) {
            if (oven)
                CModelStorage::SerializeChild(storage, "Oven", oven);
            if (product)
                CModelStorage::SerializeChild(storage, "Product", product);
            return;
        }
        ovenResult = LoadOvenChild(ar, oven);
        productResult = LoadProductChild(ar, product);
    }
    COven* oven = nullptr;
    CProduct* product = nullptr;
    int ovenResult = -1;
    int productResult = -1;
};

TEST(TypedChildLoading, ReceiverOfStoredClassBaseClassOrMissingChild)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("holder.pro");
    COven stored;
    stored.SetOvenTypeCode(5);
    stored.SetType("Wave line");
    {
        Holder h;
        h.oven = &stored;  // no product written
        ASSERT_TRUE(model_a::StoreChild(path, h));
    }

    // Same class: read directly.
    {
        COven oven;
        CProduct product;
        product.SetProductName("keep me");
        Holder h;
        h.oven = &oven;
        h.product = &product;
        ASSERT_TRUE(model_a::LoadChild(path, h));
        EXPECT_EQ(h.ovenResult, typedChildDirect);
        EXPECT_EQ(oven.GetOvenTypeCode(), 5);
        EXPECT_EQ(CString(oven.GetType()), CString("Wave line"));
        // No "Product" child: the product is left as it was.
        EXPECT_EQ(h.productResult, typedChildMissing);
        EXPECT_EQ(CString(product.GetProductName()), CString("keep me"));
    }

    // A derived receiver: the oven part is copied from a base object and the
    // kind's own member keeps its default.
    {
        CLineTestOven oven;
        Holder h;
        h.oven = &oven;
        ASSERT_TRUE(model_a::LoadChild(path, h));
        EXPECT_EQ(h.ovenResult, typedChildThroughBase);
        EXPECT_EQ(oven.GetOvenTypeCode(), 5);
        EXPECT_EQ(CString(oven.GetType()), CString("Wave line"));
        EXPECT_EQ(oven.m_nExtra, 7);
    }
}

TEST(TypedChildLoading, NameInsideTheDataIsNotTheStoredClass)
{
    // The oven's type text spells the receiver's class name: the class comes
    // from the class record, so the record still goes through the base.
    model_a::ScratchDir dir;
    const std::string path = dir.File("holder.pro");
    COven stored;
    stored.SetType("CLineTestOven");
    {
        Holder h;
        h.oven = &stored;
        ASSERT_TRUE(model_a::StoreChild(path, h));
    }
    CLineTestOven oven;
    Holder h;
    h.oven = &oven;
    ASSERT_TRUE(model_a::LoadChild(path, h));
    EXPECT_EQ(h.ovenResult, typedChildThroughBase);
    EXPECT_EQ(CString(oven.GetType()), CString("CLineTestOven"));
}

// A sub-storage beside a record: opened when it is there, null (and no
// other storage) when the name is missing or names a stream, created when
// writing.
TEST(TypedChildLoading, SubStorageOpensOnlyWhenItIsThere)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("subs.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        EXPECT_NE(CModelStorage::OpenSub(&root, "Parts"), nullptr);
        EXPECT_TRUE(model_a::WriteStream(root, "Data", model_a::Bytes{1, 2, 3}));
        ASSERT_EQ(root.Close(), 1);
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    struct Case
    {
        const char* name;
        bool opens;
    };
    const Case cases[] = {{"Parts", true}, {"pARTS", true}, {"Data", false}, {"Nothing", false},
                          {"Parts\\Deeper", false}, {"NameOfMoreThanThirtyOneCharacters", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sub = CModelStorage::OpenSub(&root, c.name);
        EXPECT_EQ(sub != nullptr, c.opens);
    }
}

}  // namespace

}  // namespace typed_child_loading_test
