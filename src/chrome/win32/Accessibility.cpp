/*
 * Answers WM_GETOBJECT with a COM accessible object. Questions about the control itself pass on to
 * the system's standard object, and questions about its parts go to an IAccessibleParts. Every
 * PartsObject shares one Link with the TAccessibility that made it. The destructor clears the
 * Link's pointer, so objects a client still holds answer RPC_E_DISCONNECTED instead of reaching
 * parts that are gone. A child id is a part index plus one, with CHILDID_SELF (0) meaning the
 * control. Parts have no objects of their own, so every question about them comes through this one
 * object.
 */
#include "chrome/win32/Accessibility.h"

#include <oleacc.h>

#include "platform/win32/Com.h"

namespace nesk {

// Held through shared_ptr by the owner and by every object handed out, so it lives until the last
// of them goes. `parts` is null once the owner is destroyed.
struct TAccessibility::Link {
    IAccessibleParts* parts = nullptr;
};

namespace {

// The object a client talks to: questions about the control itself go to the system's
// object for the window, questions about a part to the parts.
class PartsObject : public IAccessible {
public:
    // The reference count starts at 1 for the creator, which releases it after handing the object
    // to the system.
    PartsObject(std::shared_ptr<TAccessibility::Link> link, ComPtr<IAccessible> standard)
        : link_(std::move(link)), standard_(std::move(standard))
    {
    }
    virtual ~PartsObject() = default;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three; any
        // other interface is refused.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count changes only through interlocked operations, and the object deletes itself
        // when it reaches zero.
        LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: clients of IAccessible call it directly; nothing goes through Invoke.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    STDMETHODIMP get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        return Answer([&](IAccessibleParts& parts) {
            *count = parts.PartCount();
            return S_OK;
        });
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Parts are simple elements: the client asks this object about them by number.
        return PartOf(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override
    {
        if (IsSelf(child))
            return standard_->get_accName(child, name);
        return PartText(child, name, [](IAccessibleParts& parts, int index) { return parts.PartName(index); });
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override
    {
        if (IsSelf(child))
            return standard_->get_accValue(child, value);
        // Parts have no value, description, help or default action text. NoText still checks the
        // id, then answers S_FALSE with a null string for a valid part.
        return NoText(child, value);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override
    {
        if (IsSelf(child))
            return standard_->get_accDescription(child, text);
        return NoText(child, text);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override
    {
        if (IsSelf(child))
            return standard_->get_accRole(child, role);
        return PartNumber(child, role, [](IAccessibleParts& parts, int index) { return parts.PartRole(index); });
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override
    {
        if (IsSelf(child))
            return standard_->get_accState(child, state);
        return PartNumber(child, state, [](IAccessibleParts& parts, int index) { return parts.PartState(index); });
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override
    {
        if (IsSelf(child))
            return standard_->get_accHelp(child, help);
        return NoText(child, help);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        if (IsSelf(child))
            return standard_->get_accHelpTopic(file, child, topic);
        // Parts have no help topic, so a part id is answered as a member that does not exist.
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        if (IsSelf(child))
            return standard_->get_accKeyboardShortcut(child, shortcut);
        return PartText(child, shortcut,
                        [](IAccessibleParts& parts, int index) { return parts.PartShortcut(index); });
    }
    STDMETHODIMP get_accFocus(VARIANT* focus) override
    {
        // A focused part in range is returned by its id; otherwise the standard object says where
        // the focus is.
        return ChildOrSelf(focus, [](IAccessibleParts& parts) { return parts.FocusedPart(); },
                           [&] { return standard_->get_accFocus(focus); });
    }
    STDMETHODIMP get_accSelection(VARIANT* selection) override
    {
        return ChildOrSelf(selection, [](IAccessibleParts& parts) { return parts.SelectedPart(); },
                           [&] {
                               // With no selected part, an empty VARIANT and S_FALSE say nothing
                               // is selected, without asking the standard object.
                               VariantInit(selection);
                               return S_FALSE;
                           });
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        if (IsSelf(child))
            return standard_->get_accDefaultAction(child, action);
        return NoText(child, action);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override
    {
        if (IsSelf(child))
            return standard_->accSelect(flags, child);
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (IsSelf(child))
            return standard_->accLocation(left, top, width, height, child);
        if (!left || !top || !width || !height)
            return E_POINTER;
        // Converts the part's screen rectangle to a corner and a size. Example: rect 100,20,146,58
        // gives left 100, top 20, width 46, height 38.
        return Answer([&](IAccessibleParts& parts) {
            int index = PartOf(child, parts);
            if (index < 0)
                return E_INVALIDARG;
            RECT rect = parts.PartScreenRect(index);
            *left = rect.left;
            *top = rect.top;
            *width = rect.right - rect.left;
            *height = rect.bottom - rect.top;
            return S_OK;
        });
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        if (!end)
            return E_POINTER;
        VariantInit(end);
        // From the control, only first and last child are answered here; other directions go to
        // the standard object, which knows the control's siblings. From a part, next/down/right
        // and previous/up/left step by one and stop at the ends, and other directions leave `to`
        // at -1. Example: with 4 parts, NEXT from id 4 and PREVIOUS from id 1 both answer S_FALSE.
        // LASTCHILD with no parts gives -1 as well.
        return Answer([&](IAccessibleParts& parts) -> HRESULT {
            int count = parts.PartCount();
            int to = -1;
            if (IsSelf(start)) {
                if (direction == NAVDIR_FIRSTCHILD)
                    to = count > 0 ? 0 : -1;
                else if (direction == NAVDIR_LASTCHILD)
                    to = count - 1;
                else
                    return standard_->accNavigate(direction, start, end);
            } else {
                int index = PartOf(start, parts);
                if (index < 0)
                    return E_INVALIDARG;
                if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT)
                    to = index + 1 < count ? index + 1 : -1;
                else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT)
                    to = index - 1;
            }
            if (to < 0)
                return S_FALSE;
            end->vt = VT_I4;
            // Back from an index to a child id.
            end->lVal = to + 1;
            return S_OK;
        });
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* hit) override
    {
        if (!hit)
            return E_POINTER;
        VariantInit(hit);
        return Answer([&](IAccessibleParts& parts) -> HRESULT {
            POINT point{x, y};
            // Parts are tried in index order and the first whose rectangle holds the point wins;
            // PtInRect leaves out the right and bottom edges. A point outside every part goes to
            // the standard object.
            for (int index = 0, count = parts.PartCount(); index < count; ++index) {
                RECT rect = parts.PartScreenRect(index);
                if (PtInRect(&rect, point)) {
                    hit->vt = VT_I4;
                    hit->lVal = index + 1;
                    return S_OK;
                }
            }
            return standard_->accHitTest(x, y, hit);
        });
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override
    {
        if (IsSelf(child))
            return standard_->accDoDefaultAction(child);
        return Answer([&](IAccessibleParts& parts) {
            int index = PartOf(child, parts);
            if (index < 0)
                return E_INVALIDARG;
            // A part without a default action answers as a missing member.
            return parts.DoPartAction(index) ? S_OK : DISP_E_MEMBERNOTFOUND;
        });
    }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    // The part a child id names, or -1; before the parts are asked, only its form is checked.
    static int PartOf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal > 0 ? child.lVal - 1 : -1; }
    // Limits the index to the parts there are. Example: with 3 parts, id 3 gives index 2 and id 4
    // gives -1. A -1 from the form check stays -1, since it is below any count.
    static int PartOf(const VARIANT& child, IAccessibleParts& parts)
    {
        int index = PartOf(child);
        return index < parts.PartCount() ? index : -1;
    }

    // Runs `ask` on the parts while they are there; a screen reader that kept this object
    // after the control went is told so. No exception reaches the client.
    template <class Ask>
    HRESULT Answer(Ask&& ask)
    {
        // Checked on every call, because the owner may have gone between calls.
        if (!link_->parts)
            return RPC_E_DISCONNECTED;
        return GuardedHresult([&] { return ask(*link_->parts); });
    }

    template <class Text>
    HRESULT PartText(const VARIANT& child, BSTR* out, Text&& text)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return Answer([&](IAccessibleParts& parts) -> HRESULT {
            int index = PartOf(child, parts);
            if (index < 0)
                return E_INVALIDARG;
            // An empty string is answered S_FALSE with a null BSTR, not an allocated empty one.
            std::wstring value = text(parts, index);
            if (value.empty())
                return S_FALSE;
            *out = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
            return *out ? S_OK : E_OUTOFMEMORY;
        });
    }

    HRESULT NoText(const VARIANT& child, BSTR* out)
    {
        return PartText(child, out, [](IAccessibleParts&, int) { return std::wstring(); });
    }

    template <class Number>
    HRESULT PartNumber(const VARIANT& child, VARIANT* out, Number&& number)
    {
        if (!out)
            return E_POINTER;
        // Cleared before asking, so any failure leaves the VARIANT empty (VT_EMPTY).
        VariantInit(out);
        return Answer([&](IAccessibleParts& parts) -> HRESULT {
            int index = PartOf(child, parts);
            if (index < 0)
                return E_INVALIDARG;
            out->vt = VT_I4;
            out->lVal = number(parts, index);
            return S_OK;
        });
    }

    template <class Which, class Otherwise>
    HRESULT ChildOrSelf(VARIANT* out, Which&& which, Otherwise&& otherwise)
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        return Answer([&](IAccessibleParts& parts) -> HRESULT {
            // An index the parts report outside 0..count-1 counts as no part, and the fallback
            // answers.
            int index = which(parts);
            if (index < 0 || index >= parts.PartCount())
                return otherwise();
            out->vt = VT_I4;
            out->lVal = index + 1;
            return S_OK;
        });
    }

    LONG references_ = 1;
    std::shared_ptr<TAccessibility::Link> link_;
    ComPtr<IAccessible> standard_;
};

}  // namespace

TAccessibility::TAccessibility(IAccessibleParts& parts) : link_(std::make_shared<Link>())
{
    link_->parts = &parts;
}

TAccessibility::~TAccessibility()
{
    // Objects already handed to clients keep the Link alive but see null from here on. The Link is
    // freed with the last of them.
    link_->parts = nullptr;
}

LRESULT TAccessibility::Answer(HWND window, WPARAM wParam, LPARAM lParam, LONG objectId)
{
    // The requested id is compared as a 32-bit LONG, the width object ids have, so the upper bits
    // of a 64-bit lParam do not matter.
    if (static_cast<LONG>(lParam) != objectId)
        return 0;
    ComPtr<IAccessible> standard;
    // When the system builds no standard object for objectId, the client area's object is used
    // instead. If the request was for the client area itself there is nothing to fall back to, and
    // 0 lets the window procedure answer.
    if (FAILED(CreateStdAccessibleObject(window, objectId, IID_IAccessible, standard.PutVoid())) || !standard) {
        // Wine has no standard object for a title bar: the client area's answers for the bar
        // itself (its window's name and place in the tree), ours for its parts.
        standard.Reset();
        if (objectId == OBJID_CLIENT ||
            FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, standard.PutVoid())) || !standard)
            return 0;
    }
    // LresultFromObject takes its own reference, so ours is released at once; if that call fails,
    // the release frees the object.
    auto* object = new PartsObject(link_, std::move(standard));
    LRESULT result = LresultFromObject(IID_IAccessible, wParam, object);
    object->Release();
    return result;
}

void TAccessibility::FocusMoved(HWND window, LONG objectId, int index)
{
    // Part index -1 maps to the control itself, and any other index to its child id.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, objectId, index < 0 ? CHILDID_SELF : index + 1);
}

}  // namespace nesk
