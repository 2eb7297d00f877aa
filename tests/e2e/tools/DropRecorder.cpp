// A window with an OLE drop target that writes down what a drop brought: the formats offered
// (in the order offered), the effects allowed, the file names, the link address and title.
// The end-to-end tests drag things out of Nesk onto it.
//
//   nesk_drop_recorder <record file> <left> <top> <width> <height>
//
// The record is UTF-8, one "key=value" line each, written as a whole when a drop ends (to a
// temporary name first, then renamed into place, so a reader never sees half of it).
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace nesk {
namespace {

std::string Utf8(const std::wstring& text)
{
    // An empty string returns before either conversion call.
    if (text.empty())
        return {};
    // The first call only measures how many UTF-8 bytes are needed, and the second fills a string
    // of exactly that size.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string FormatName(CLIPFORMAT format)
{
    switch (format) {
    case CF_HDROP: return "CF_HDROP";
    case CF_TEXT: return "CF_TEXT";
    case CF_UNICODETEXT: return "CF_UNICODETEXT";
    }
    wchar_t name[256];
    int length = GetClipboardFormatNameW(format, name, 256);
    // A format with no registered name, such as CF_BITMAP (2), is written as "#2".
    return length > 0 ? Utf8(std::wstring(name, length)) : "#" + std::to_string(format);
}

// Bytes as text, anything outside printable ASCII as \xNN, so the record shows what came.
std::string Escaped(const std::string& bytes)
{
    std::string out;
    char hex[8];
    for (unsigned char c : bytes) {
        // The backslash is escaped too (as \x5C), so a "\x" in the record always comes from this
        // escaping. A line feed, for example, becomes \x0A.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The bytes of one format as an HGLOBAL or a stream; nothing when it is not offered.
bool ReadFormat(IDataObject* data, CLIPFORMAT format, LONG index, std::string* bytes)
{
    // Accepts either a global memory block or a stream, whichever the source provides.
    FORMATETC request{format, nullptr, DVASPECT_CONTENT, index, TYMED_HGLOBAL | TYMED_ISTREAM};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&request, &medium)))
        return false;
    bytes->clear();
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        SIZE_T size = GlobalSize(medium.hGlobal);
        if (const char* p = static_cast<const char*>(GlobalLock(medium.hGlobal))) {
            bytes->assign(p, size);
            GlobalUnlock(medium.hGlobal);
        }
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
        char buffer[4096];
        ULONG read = 0;
        // Reads until Read fails or returns no bytes.
        while (SUCCEEDED(medium.pstm->Read(buffer, sizeof buffer, &read)) && read > 0)
            bytes->append(buffer, read);
    }
    // The medium is released here, so callers only ever get the copied bytes.
    ReleaseStgMedium(&medium);
    return true;
}

CLIPFORMAT Registered(const wchar_t* name)
{
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

std::string Dword(const std::string& bytes)
{
    // Fewer than four bytes are reported as "short:" followed by the count, for example "short:2".
    if (bytes.size() < 4)
        return "short:" + std::to_string(bytes.size());
    DWORD value = 0;
    // Copies the first four bytes in machine byte order, so 01 00 00 00 reads as 1.
    memcpy(&value, bytes.data(), 4);
    return std::to_string(value);
}

class Recorder : public IDropTarget {
public:
    explicit Recorder(std::wstring recordFile) : recordFile_(std::move(recordFile)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *out = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The recorder lives on wWinMain's stack for the whole message loop, so its counts are fixed
    // numbers and nothing ever deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Keeps the effects the source allows so that DragOver and Drop can answer with the same
    // choice.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        allowed_ = *effect;
        *effect = Choose(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect = Choose(allowed_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        *effect = Choose(allowed_);
        std::string record = "allowed=" + std::to_string(allowed_) + "\neffect=" + std::to_string(*effect) + "\n";
        record += "formats=" + Formats(data) + "\n";
        std::string bytes;
        if (ReadFormat(data, CF_HDROP, -1, &bytes)) {
            // DragQueryFileW needs an HDROP handle. The medium has already been released inside
            // ReadFormat, so the bytes are placed in a fresh global block and freed after the
            // names are read.
            HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            memcpy(GlobalLock(copy), bytes.data(), bytes.size());
            GlobalUnlock(copy);
            auto drop = static_cast<HDROP>(copy);
            // Passing 0xFFFFFFFF as the index asks for the number of files rather than a name.
            UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                wchar_t name[4096];
                UINT length = DragQueryFileW(drop, i, name, 4096);
                record += "hdrop=" + Utf8(std::wstring(name, length)) + "\n";
            }
            GlobalFree(copy);
        }
        if (ReadFormat(data, Registered(L"UniformResourceLocator"), -1, &bytes))
            record += "url=" + Escaped(bytes) + "\n";
        if (ReadFormat(data, Registered(L"FileGroupDescriptorW"), -1, &bytes) &&
            bytes.size() >= sizeof(FILEGROUPDESCRIPTORW)) {
            const auto* group = reinterpret_cast<const FILEGROUPDESCRIPTORW*>(bytes.data());
            if (group->cItems >= 1)
                record += "descriptor=" + Utf8(group->fgd[0].cFileName) + "\n";
        }
        // For FileContents the index selects an item, and 0 is the first one. The other formats
        // pass -1 to ask for all of the data.
        if (ReadFormat(data, Registered(L"FileContents"), 0, &bytes))
            record += "contents=" + Escaped(bytes) + "\n";
        if (ReadFormat(data, Registered(L"Preferred DropEffect"), -1, &bytes))
            record += "preferred=" + Dword(bytes) + "\n";
        Write(record);
        return S_OK;
    }

private:
    static DWORD Choose(DWORD allowed)
    {
        // Copy wins whenever it is allowed. Otherwise link is chosen if allowed, and anything else
        // gives none: allowed 5 (copy|link) gives 1, allowed 6 (move|link) gives 4, and allowed 2
        // (move) gives 0.
        if (allowed & DROPEFFECT_COPY)
            return DROPEFFECT_COPY;
        return allowed & DROPEFFECT_LINK;
    }

    static std::string Formats(IDataObject* data)
    {
        std::string list;
        IEnumFORMATETC* formats = nullptr;
        if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats)
            return list;
        FORMATETC format;
        // Names are joined with "|" in the order the enumerator gives them.
        while (formats->Next(1, &format, nullptr) == S_OK) {
            if (!list.empty())
                list += "|";
            list += FormatName(format.cfFormat);
            // The enumerator hands each target-device block to the caller, so it is freed here.
            if (format.ptd)
                CoTaskMemFree(format.ptd);
        }
        formats->Release();
        return list;
    }

    void Write(const std::string& record)
    {
        std::wstring part = recordFile_ + L".part";
        // If writing the ".part" file fails, the rename is skipped and any earlier record stays in
        // place.
        if (testfiles::WriteWholeFile(part, record))
            MoveFileExW(part.c_str(), recordFile_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    std::wstring recordFile_;
    DWORD allowed_ = 0;
};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing the window ends the message loop in wWinMain.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace
}  // namespace nesk

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The program needs the record file plus left, top, width and height. It exits with 2 when
    // they are missing, 3 when OLE fails to start, and 4 when the window or its registration
    // fails.
    if (!argv || argc < 6)
        return 2;
    // OLE has to be initialized before RegisterDragDrop can be called.
    if (FAILED(OleInitialize(nullptr)))
        return 3;
    WNDCLASSW cls{};
    cls.lpfnWndProc = nesk::WindowProc;
    cls.hInstance = instance;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = L"NeskDropRecorder";
    RegisterClassW(&cls);
    // A topmost popup placed at the given rectangle, so a drag that ends there reaches this
    // window.
    HWND window = CreateWindowExW(WS_EX_TOPMOST, cls.lpszClassName, L"Nesk drop recorder", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                  _wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), nullptr, nullptr,
                                  instance, nullptr);
    nesk::Recorder recorder(argv[1]);
    if (!window || FAILED(RegisterDragDrop(window, &recorder)))
        return 4;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Drop handling stops before OLE is shut down, while the recorder still exists.
    RevokeDragDrop(window);
    OleUninitialize();
    return 0;
}
