// The ICC profile viewer: a top-level window that shows the inside of one profile, a list of its
// tags above and a page for the chosen tag below (text, hex dump, header or curves). It parses
// nothing: the library's viewer object, whose id the window takes, fills the list, creates and
// fills the pages, and receives the user's choices and edits.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/VDwxFrame.h"

class VDwxBook;
class wxListCtrl;
class wxListEvent;
class wxSplitterWindow;
class wxVDViewICCPanel;

class VDwxViewICCDialog : public VDwxFrame
{
public:
    VDwxViewICCDialog(wxWindow* parent, int64_t commId);
    ~VDwxViewICCDialog() override;

    // The library announced a viewer object (4985 with its id): a new viewer without parent, shown.
    static VDwxViewICCDialog* Open(int64_t commId);

    void HandleMessage(const VDCommMessage& message) override;
    // Every command from 1 to 11999 is the library's, help (5009) included.
    void OnMenu(wxCommandEvent& event) override;
    void OnMenuCommand(wxCommandEvent& event) override;
    void OnControl(wxCommandEvent& event);
    void OnTagSelected(wxListEvent& event);
    void OnTagActivated(wxListEvent& event);
    // Asks for a new signature for the first selected tag row; sends 4995 when one was entered.
    void PromptTagSignature();

    // What the user enters in the signature prompt; tests answer it without a modal loop.
    typedef std::function<wxString(wxWindow* parent)> SignaturePrompt;
    static SignaturePrompt SetSignaturePrompt(SignaturePrompt prompt);

    const std::vector<wxVDViewICCPanel*>& GetPages() const { return Pages; }
    wxListCtrl* GetTagList() const;
    VDwxBook* GetBook() const { return Book; }

private:
    // Opens the window tall enough for the header row and the first tags.
    void GrowForTagRows(wxSplitterWindow* splitter);
    void AddTagRow(const VDString& text);
    void AddPage(wxVDViewICCPanel* page);
    void ShowPage(int64_t commId);
    void AnswerSelectedRows(int64_t answerTo);
    void Send(int32_t code, int64_t value, const VDString& text = VDString());

    VDwxBook* Book = nullptr;
    std::vector<wxVDViewICCPanel*> Pages;
};
