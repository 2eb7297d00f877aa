// The window-wide file-drop target on a bare test form: what a drop collects, the options,
// filter and events, the switch, the drop point and control, and handles that are no drop.

#include <algorithm>
#include <atomic>
#include <thread>

#include "DropTestSupport.h"
#include "exchange/win32/QivFormDropFiles.h"

namespace nesk::testing {
namespace {

using Names = std::vector<std::wstring>;

// Pairs each collected name with its folder flag at the same index; the defaulted comparison
// checks both vectors, so order and flags must match.
struct Collected {
    Names files;
    std::vector<bool> folders;
    bool operator==(const Collected&) const = default;
};

// Copies the target's names and flags by index from 0 to Count, a snapshot that later drops cannot
// change.
Collected Read(const TQivSubClassedDropFiles& target)
{
    Collected collected;
    for (int i = 0; i < target.Count(); ++i) {
        collected.files.push_back(target.Files(i));
        collected.folders.push_back(target.IsFolder(i));
    }
    return collected;
}

class QivFormDropFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = CreateTestForm();
        ASSERT_NE(form, nullptr);
        root = FreshFolder(L"nesk-drop-target");
        // root\a.txt, root\b.txt, root\c.txt, root\Folder\.hidden.txt, root\Folder\Sub\deep.txt
        for (const auto* name : {L"\\a.txt", L"\\b.txt", L"\\c.txt"})
            MakeFile(root + name);
        MakeFolder(root + L"\\Folder");
        // The hidden file shows that a recursive walk takes hidden entries too, as the recursion
        // cases expect it among the names.
        MakeFile(root + L"\\Folder\\.hidden.txt", FILE_ATTRIBUTE_HIDDEN);
        MakeFolder(root + L"\\Folder\\Sub");
        MakeFile(root + L"\\Folder\\Sub\\deep.txt");
    }

    void TearDown() override
    {
        DestroyWindow(form);
        FreshFolder(L"nesk-drop-target");
    }

    // Wraps the names in a new drop handle and sends the registered message from this thread; the
    // point goes in lParam, x in the low word and y in the high.
    LRESULT SendRegistered(const Names& names, LPARAM point = 0)
    {
        return SendMessageW(form, QivDropFilesMessage(), reinterpret_cast<WPARAM>(MakeDropHandle(names)), point);
    }

    HWND form = nullptr;
    std::wstring root;
};

TEST_F(QivFormDropFiles, CollectsFilesAndFoldersInDropOrderWithoutFolderContents)
{
    TQivFormDropFiles target(form);
    int drops = 0;
    Names handed;
    DropPoint handedPoint;
    // The handler records what it is given, so the test can compare the event's arguments with
    // what the target kept.
    target.SetOnDropFiles([&](TQivSubClassedDropFiles& sender, const Names& names, DropPoint point, DWORD) {
        EXPECT_EQ(&sender, &target);
        ++drops;
        handed = names;
        handedPoint = point;
    });
    Names dropped{root + L"\\c.txt", root + L"\\Folder", root + L"\\a.txt", root + L"\\b.txt"};
    // MAKELONG(7, 9) puts 7 in the low word and 9 in the high, which comes back as the drop point
    // {7, 9}; a handled message answers 1.
    EXPECT_EQ(SendRegistered(dropped, MAKELONG(7, 9)), 1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(handed, dropped) << "the event hands the names themselves";
    EXPECT_EQ(handedPoint, (DropPoint{7, 9}));
    // Without recursion a dropped folder is one entry flagged true, and its contents stay out.
    EXPECT_EQ(Read(target), (Collected{dropped, {false, true, false, false}}));
    // FileName is the first collected name, here c.txt, because drop order is kept, not sorted.
    EXPECT_EQ(target.FileName(), root + L"\\c.txt");

    // The next drop replaces the names; nothing accumulates.
    SendRegistered({root + L"\\b.txt"});
    EXPECT_EQ(Read(target), (Collected{{root + L"\\b.txt"}, {false}}));
}

TEST_F(QivFormDropFiles, OptionsChooseWhatIsCollected)
{
    std::wstring folder = root + L"\\Folder", hidden = folder + L"\\.hidden.txt", sub = folder + L"\\Sub",
                 deep = sub + L"\\deep.txt";
    // The walk takes a folder's entries in the file system's order, so either entry of Folder
    // may come first; the pre-order is what counts: a folder before its contents, and a
    // subfolder's contents right after it.
    struct Case {
        const char* name;
        TQivDropFilesOptions options;
        // Each case lists every order the test accepts, since the walk may meet Folder's entries
        // in either order.
        std::vector<Names> acceptable;
    } cases[] = {
        {"files only, a folder dropped", {dfoIncFiles}, {{}}},
        {"folders only", {dfoIncFolders}, {{folder}}},
        {"recursion with everything", {dfoIncFolders, dfoIncFiles, dfoRecurseFolders},
         {{folder, hidden, sub, deep}, {folder, sub, deep, hidden}}},
        {"recursion, files only", {dfoIncFiles, dfoRecurseFolders}, {{hidden, deep}, {deep, hidden}}},
        {"recursion, folders only", {dfoIncFolders, dfoRecurseFolders}, {{folder, sub}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target per case, so one case's options cannot carry into the next.
        TQivFormDropFiles target(form);
        target.SetOptions(c.options);
        bool raised = false;
        target.SetOnDropFiles([&](TQivSubClassedDropFiles&, auto&&...) { raised = true; });
        SendRegistered({folder});
        EXPECT_TRUE(raised) << "the event comes also when nothing was collected";
        Names got = Read(target).files;
        // The collected names must equal one of the case's acceptable lists exactly.
        EXPECT_NE(std::find(c.acceptable.begin(), c.acceptable.end(), got), c.acceptable.end())
            << ::testing::PrintToString(got);
        // With nothing collected FileName is empty, otherwise it is the first name.
        EXPECT_EQ(target.FileName(), got.empty() ? L"" : got.front());
    }
}

TEST_F(QivFormDropFiles, RecursedFoldersCarryTheirFolderFlag)
{
    TQivFormDropFiles target(form);
    target.SetOptions({dfoIncFolders, dfoIncFiles, dfoRecurseFolders});
    SendRegistered({root + L"\\Folder"});
    ASSERT_EQ(target.Count(), 4);
    for (int i = 0; i < target.Count(); ++i)
        EXPECT_EQ(target.IsFolder(i), target.Files(i).find(L".txt") == std::wstring::npos) << target.Files(i);
}

class TxtAndFolders : public TQivFileFilter {
public:
    bool Accept(const std::wstring& path, bool isFolder) override
    {
        ++calls;
        // Accepts any folder and any path longer than four characters ending in ".txt"; d.bin
        // fails, and a bare ".txt" fails the length test.
        return isFolder || (path.size() > 4 && path.compare(path.size() - 4, 4, L".txt") == 0);
    }
    int calls = 0;
};

TEST_F(QivFormDropFiles, FilterPassesAndTheEventOnlyNarrows)
{
    MakeFile(root + L"\\d.bin");
    TQivFormDropFiles target(form);
    TxtAndFolders filter;
    target.SetFilter(&filter);
    Names asked;
    target.SetOnFileFilter([&](TQivAbstractDropFilesHelper&, const std::wstring& name, bool, bool& accept) {
        asked.push_back(name);
        if (name == root + L"\\b.txt")
            accept = false;
    });
    // Trace: d.bin is refused by the filter and never reaches the event; b.txt passes the filter
    // but the event clears accept; a.txt and Folder pass both.
    SendRegistered({root + L"\\a.txt", root + L"\\d.bin", root + L"\\b.txt", root + L"\\Folder"});
    EXPECT_EQ(Read(target).files, (Names{root + L"\\a.txt", root + L"\\Folder"}));
    EXPECT_EQ(asked, (Names{root + L"\\a.txt", root + L"\\b.txt", root + L"\\Folder"}))
        << "a name the filter refused never reaches the event";

    // A folder that is not wanted is still walked.
    target.SetOptions({dfoIncFiles, dfoRecurseFolders});
    asked.clear();
    SendRegistered({root + L"\\Folder"});
    EXPECT_EQ(Read(target).files.size(), 2u);
}

TEST_F(QivFormDropFiles, DestroyedFilterLeavesTheTarget)
{
    TQivFormDropFiles target(form);
    {
        TxtAndFolders filter;
        target.SetFilter(&filter);
        EXPECT_EQ(target.Filter(), &filter);
    }
    // Destroying the filter clears the target's pointer to it, so the drop below runs with no
    // filter.
    EXPECT_EQ(target.Filter(), nullptr);
    SendRegistered({root + L"\\a.txt"});
    EXPECT_EQ(target.Count(), 1);
}

TEST_F(QivFormDropFiles, EnabledSwitchesTheShellRegistrationAndTheDrops)
{
    // DragAcceptFiles sets WS_EX_ACCEPTFILES, so the style shows whether the shell will deliver
    // drops to the form.
    auto registered = [&] { return (GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; };
    TQivFormDropFiles target(form);
    int drops = 0;
    target.SetOnDropFiles([&](TQivSubClassedDropFiles&, auto&&...) { ++drops; });
    EXPECT_TRUE(target.Enabled());
    EXPECT_TRUE(registered());

    target.SetEnabled(false);
    EXPECT_FALSE(registered());
    // While switched off the target still answers 1, but it raises no event.
    EXPECT_EQ(SendRegistered({root + L"\\a.txt"}), 1) << "still answered while switched off";
    EXPECT_EQ(drops, 0);

    target.SetEnabled(true);
    EXPECT_TRUE(registered());
    SendRegistered({root + L"\\a.txt"});
    EXPECT_EQ(drops, 1);
}

TEST_F(QivFormDropFiles, RegisteredMessageSignExtendsItsPointAndAnswersOne)
{
    TQivFormDropFiles target(form);
    // 0xFFF6000A has low word 0x000A = 10 and high word 0xFFF6, which is -10 as a signed 16-bit
    // value, giving {10, -10} and not 65526.
    EXPECT_EQ(SendRegistered({root + L"\\a.txt"}, static_cast<LPARAM>(static_cast<uint32_t>(0xFFF6000Au))), 1);
    EXPECT_EQ(target.GetDropPoint(), (DropPoint{10, -10}));

    HGLOBAL shellDrop = MakeDropHandle({root + L"\\b.txt"}, {25, 40});
    // A WM_DROPFILES from the shell answers 0, and its point is read from the block, not from
    // lParam.
    EXPECT_EQ(SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(shellDrop), 0), 0);
    EXPECT_EQ(target.GetDropPoint(), (DropPoint{25, 40})) << "a shell drop carries its point in the block";
    EXPECT_EQ(Read(target).files, (Names{root + L"\\b.txt"}));
    // GlobalSize gives 0 for the block, which the test takes as proof it was freed after the drop.
    EXPECT_EQ(GlobalSize(shellDrop), 0u) << "the drop handle is released";
}

TEST_F(QivFormDropFiles, OtherMessagesReachTheFormAndEventsRunInOrder)
{
    TQivFormDropFiles target(form);
    SetWindowTextW(form, L"still the form's own");
    wchar_t title[64] = {};
    GetWindowTextW(form, title, 64);
    // The title set through the form reads back, so the target's procedure passes the messages it
    // does not handle on to the form's own.
    EXPECT_STREQ(title, L"still the form's own");

    std::vector<std::string> order;
    target.SetOnBeforeDrop([&](TQivSubClassedDropFiles& sender) {
        order.push_back("before:" + std::to_string(sender.Count()));
    });
    target.SetOnDropFiles([&](TQivSubClassedDropFiles& sender, auto&&...) {
        order.push_back("drop:" + std::to_string(sender.Count()));
    });
    SendRegistered({root + L"\\a.txt"});
    SendRegistered({root + L"\\a.txt", root + L"\\b.txt"});
    // The before-event sees the previous drop's count, so it runs before the old names are
    // replaced: 0 then 1 on the first drop, 1 then 2 on the second.
    EXPECT_EQ(order, (std::vector<std::string>{"before:0", "drop:1", "before:1", "drop:2"}));
}

TEST_F(QivFormDropFiles, DropControlIsTheInnermostVisibleWindowUnderThePoint)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND panel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, form, nullptr, instance,
                                 nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 20, 20, 50, 30, panel, nullptr, instance,
                                  nullptr);
    HWND hidden = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 250, 10, 100, 100, form, nullptr, instance, nullptr);
    // The panel spans x 10 to 210 on the form, the button at 20,20 inside it spans 30 to 80, and
    // the hidden child spans 250 to 350.
    ASSERT_TRUE(panel && button && hidden);
    TQivFormDropFiles target(form);
    // Points are client coordinates; 0x0005FFFF sign-extends to x = -1, y = 5, one pixel left of
    // the client area, and x = 210 on the panel's right edge counts as outside it.
    struct Case {
        const char* name;
        uint32_t point;
        HWND control;
    } cases[] = {
        {"on the form", MAKELONG(5, 5), form},
        {"on a child", MAKELONG(15, 15), panel},
        {"on a child's child", MAKELONG(35, 35), button},
        {"right edge of the child is outside it", MAKELONG(210, 50), form},
        {"under a hidden child", MAKELONG(300, 50), form},
        {"left of the client area", 0x0005FFFFu, nullptr},
        {"below the client area", MAKELONG(5, 300), nullptr},
        {"the client area's corner", MAKELONG(0, 0), form},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendRegistered({root + L"\\a.txt"}, static_cast<LPARAM>(c.point));
        EXPECT_EQ(target.DropControl(), c.control);
    }
}

TEST_F(QivFormDropFiles, ConstructionErrors)
{
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, form, nullptr, nullptr, nullptr);
    // A null handle and a child window are both refused with the same message.
    for (HWND owner : {static_cast<HWND>(nullptr), child}) {
        try {
            TQivFormDropFiles target(owner);
            ADD_FAILURE() << "a window that is no form was taken";
        } catch (const DropFilesError& error) {
            EXPECT_EQ(error.Message(), L"TQivFormDropFiles owner must be a form");
        }
    }

    {
        // The name given here is the one the second target's error text reports.
        TQivFormDropFiles first(form, L"FirstDrop");
        try {
            TQivFormDropFiles second(form);
            ADD_FAILURE() << "a second target on one form was taken";
        } catch (const DropFilesError& error) {
            EXPECT_EQ(error.Message(), L"Only one TQivFormDropFiles component is permitted on a form: FirstDrop is "
                                       L"already present on TDropTestForm");
        }
        // The refused constructor left the first target hooked: drops still reach it.
        EXPECT_EQ(SendRegistered({root + L"\\a.txt"}), 1);
        EXPECT_EQ(first.Count(), 1) << "the refused second target left the first one working";
    }
    // The first target was destroyed at the block's end, which frees the form for a new one.
    TQivFormDropFiles again(form);  // the first one is gone, so the form is free again
    EXPECT_EQ(SendRegistered({root + L"\\a.txt"}), 1);
    EXPECT_EQ(again.Count(), 1);
}

TEST_F(QivFormDropFiles, TargetOutlivingItsWindowLetsGo)
{
    auto target = std::make_unique<TQivFormDropFiles>(form);
    DestroyWindow(form);
    form = nullptr;
    // Once its window is gone the target reports no drop control.
    EXPECT_EQ(target->DropControl(), nullptr);
    target.reset();  // must neither crash nor touch the gone window
}

// Holds the procedure CountingProc replaced, which at that time is the target's own.
WNDPROC gBelowCounter = nullptr;
int gCounted = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counts text changes and passes every message on, so the test can see messages still flow
    // through here after the target below goes.
    if (message == WM_SETTEXT)
        ++gCounted;
    return CallWindowProcW(gBelowCounter, hwnd, message, wParam, lParam);
}

TEST_F(QivFormDropFiles, ProcedureTakenOverLaterKeepsWorkingWhenTheTargetGoes)
{
    auto target = std::make_unique<TQivFormDropFiles>(form);
    gCounted = 0;
    gBelowCounter = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(form, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    // The target goes while CountingProc sits above it; the lines below expect CountingProc still
    // to run and the form's own procedure still to be reached.
    target.reset();

    // Our procedure stays below the later one, passing everything on to the form's own.
    SetWindowTextW(form, L"after the target");
    wchar_t title[32] = {};
    GetWindowTextW(form, title, 32);
    EXPECT_STREQ(title, L"after the target");
    // One WM_SETTEXT passed through CountingProc and the title still changed, so the chain below
    // it reaches the form.
    EXPECT_EQ(gCounted, 1);
    // With no target the registered message reaches the form's own procedure, which answers 0.
    EXPECT_EQ(SendRegistered({root + L"\\a.txt"}), 0) << "no target answers the drop message any more";

    TQivFormDropFiles again(form);
    // A new target can hook the form again on top of this chain.
    EXPECT_EQ(SendRegistered({root + L"\\a.txt"}), 1);
    EXPECT_EQ(again.Count(), 1);
}

TEST_F(QivFormDropFiles, HandlesThatAreNoDropGiveNoNames)
{
    TQivFormDropFiles target(form);
    int drops = 0;
    target.SetOnDropFiles([&](TQivSubClassedDropFiles&, auto&&...) { ++drops; });
    std::vector<uint8_t> good = BuildDropFiles({root + L"\\a.txt", root + L"\\b.txt"});
    // Trimming two bytes drops only the final terminator, which still yields both names.
    std::vector<uint8_t> noFinalTerminator(good.begin(), good.end() - 2);
    // Trimming six bytes also cuts b.txt's own terminator, so that name runs into the block's end
    // and is dropped, leaving only a.txt.
    std::vector<uint8_t> lastNameCut(good.begin(), good.end() - 6);
    std::vector<uint8_t> offsetPastEnd = good;
    // Overwrites the low two bytes of the names' offset at the block's start, giving an offset far
    // beyond the block.
    offsetPastEnd[0] = 0xF0;
    offsetPastEnd[1] = 0xFF;
    int onStack = 0;
    struct Case {
        const char* name;
        HANDLE handle;
        Names expected;
    } cases[] = {
        {"null", nullptr, {}},
        {"small number", reinterpret_cast<HANDLE>(1), {}},
        {"garbage", reinterpret_cast<HANDLE>(0x12345678), {}},
        {"a window handle", form, {}},
        {"a stack address", &onStack, {}},
        {"block shorter than the header", GlobalFromBytes({20, 0, 0, 0, 0}), {}},
        {"names' offset past the end", GlobalFromBytes(offsetPastEnd), {}},
        {"no final terminator", GlobalFromBytes(noFinalTerminator), {root + L"\\a.txt", root + L"\\b.txt"}},
        {"last name cut by the end", GlobalFromBytes(lastNameCut), {root + L"\\a.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case answers 1: a handle that is no drop is handled as a drop with no names, not
        // as an error.
        EXPECT_EQ(SendMessageW(form, QivDropFilesMessage(), reinterpret_cast<WPARAM>(c.handle), 0), 1);
        EXPECT_EQ(Read(target).files, c.expected);
    }
    // The event comes once per case, empty drops included.
    EXPECT_EQ(drops, static_cast<int>(std::size(cases)));
}

TEST_F(QivFormDropFiles, FailingHandlerAnswersZeroAndKeepsWhatWasCollected)
{
    TQivFormDropFiles target(form);
    // The handler throws at b.txt, after a.txt was taken and before c.txt is reached.
    target.SetOnFileFilter([&](TQivAbstractDropFilesHelper&, const std::wstring& name, bool, bool&) {
        if (name == root + L"\\b.txt")
            throw std::runtime_error("handler failed");
    });
    HGLOBAL handle = MakeDropHandle({root + L"\\a.txt", root + L"\\b.txt", root + L"\\c.txt"});
    // The handler's exception ends in an answer of 0 rather than leaving the window procedure.
    EXPECT_EQ(SendMessageW(form, QivDropFilesMessage(), reinterpret_cast<WPARAM>(handle), 0), 0);
    EXPECT_EQ(Read(target).files, (Names{root + L"\\a.txt"}));
    // The handle is freed on the failing path too.
    EXPECT_EQ(GlobalSize(handle), 0u) << "released although the drop failed";
}

// A drop handle is memory of the process that made it: a number that another thread or
// process sends, or that anyone posts, may be any block of our heap (one such value was once
// the clipboard's copy of a drop block, taken as a drop, freed, and the program crashed at
// close). Neither is used nor freed.
TEST_F(QivFormDropFiles, HandlesThatThisThreadDidNotSendAreNeitherUsedNorFreed)
{
    TQivFormDropFiles target(form);
    int drops = 0;
    target.SetOnDropFiles([&](TQivSubClassedDropFiles&, auto&&...) { ++drops; });

    HGLOBAL sent = MakeDropHandle({root + L"\a.txt"});
    // The other thread's SendMessageW blocks until this thread takes the message; PeekMessageW
    // delivers such sent messages, so the loop pumps until the flag flips.
    std::atomic<bool> done{false};
    LRESULT answer = -1;
    std::thread other([&] {
        answer = SendMessageW(form, QivDropFilesMessage(), reinterpret_cast<WPARAM>(sent), 0);
        done = true;
    });
    MSG message;
    while (!done) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(1);
    }
    other.join();
    // A send from another thread answers 0.
    EXPECT_EQ(answer, 0);

    HGLOBAL posted = MakeDropHandle({root + L"\b.txt"});
    ASSERT_TRUE(PostMessageW(form, QivDropFilesMessage(), reinterpret_cast<WPARAM>(posted), 0));
    int queued = 0;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // IsQueuedDropFilesMessage picks out the posted drop message so it is never dispatched;
        // the loop counts it instead.
        if (IsQueuedDropFilesMessage(message)) {  // as the program's message loop does
            ++queued;
            continue;
        }
        DispatchMessageW(&message);
    }
    EXPECT_EQ(queued, 1);

    EXPECT_EQ(drops, 0);
    EXPECT_NE(GlobalSize(sent), 0u) << "a handle sent from elsewhere was freed";
    EXPECT_NE(GlobalSize(posted), 0u) << "a posted handle was freed";
    // The target left both blocks in place, so the test frees them itself.
    GlobalFree(sent);
    GlobalFree(posted);

    EXPECT_EQ(SendRegistered({root + L"\c.txt"}), 1) << "this thread's own send still lands";
    EXPECT_EQ(drops, 1);
}

}  // namespace
}  // namespace nesk::testing
