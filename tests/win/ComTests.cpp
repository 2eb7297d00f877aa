// The COM helpers: what a guarded COM method answers, and interface references counted right.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/win32/Com.h"

namespace nesk::testing {
namespace {

// A void body answers S_OK, and a returned HRESULT passes through unchanged. A ComError answers
// its own code, and std::bad_alloc answers E_OUTOFMEMORY.
TEST(Com, GuardedHresultAnswersForWhatTheBodyDid)
{
    EXPECT_EQ(GuardedHresult([] {}), S_OK);
    EXPECT_EQ(GuardedHresult([] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(GuardedHresult([] { return DV_E_FORMATETC; }), DV_E_FORMATETC);
    EXPECT_EQ(GuardedHresult([]() -> HRESULT { throw ComError(STG_E_MEDIUMFULL, "write"); }), STG_E_MEDIUMFULL);
    EXPECT_EQ(GuardedHresult([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
}

// AnsweredHresult turns any exception, std::bad_alloc included, into E_UNEXPECTED.
TEST(Com, AnsweredHresultRefusesAtOnce)
{
    EXPECT_EQ(AnsweredHresult([] {}), S_OK);
    EXPECT_EQ(AnsweredHresult([] { return DV_E_CLIPFORMAT; }), DV_E_CLIPFORMAT);
    DWORD start = GetTickCount();
    EXPECT_EQ(AnsweredHresult([]() -> HRESULT { throw std::runtime_error("unreadable"); }), E_UNEXPECTED);
    EXPECT_EQ(AnsweredHresult([]() -> HRESULT { throw std::bad_alloc(); }), E_UNEXPECTED);
    // Unsigned tick subtraction stays correct across a GetTickCount wraparound; under a second
    // shows no pause was taken.
    EXPECT_LT(GetTickCount() - start, 1000u) << "without the program-wide pause";
}

// An object that only counts its references.
class Counted : public IUnknown {
public:
    // The count starts at 1, as for a freshly created object. Release never deletes because the
    // object lives on the test's stack.
    ULONG count = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
    ULONG STDMETHODCALLTYPE Release() override { return --count; }
};

TEST(Com, ComPtrHoldsExactlyTheReferencesItTook)
{
    Counted object;
    {
        // Attach adopts the existing reference without AddRef, so the count stays 1.
        ComPtr<IUnknown> held = ComPtr<IUnknown>::Attach(&object);
        EXPECT_EQ(object.count, 1u);
        ComPtr<IUnknown> copy = held;
        EXPECT_EQ(object.count, 2u);
        ComPtr<IUnknown> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(object.count, 2u);
        ComPtr<IUnknown> asked = moved.As<IUnknown>();
        EXPECT_EQ(object.count, 3u);
        // Borrow adds a reference while assignment releases the one moved held, so the net change
        // is zero.
        moved = ComPtr<IUnknown>::Borrow(&object);
        EXPECT_EQ(object.count, 3u);
        // Detach hands the pointer back without Release. At scope end only asked and moved
        // release, so 3 - 2 = 1.
        EXPECT_EQ(held.Detach(), &object);
        EXPECT_EQ(object.count, 3u);
    }
    EXPECT_EQ(object.count, 1u);
}

}  // namespace
}  // namespace nesk::testing
