// What a list's messages say of its selection besides an entry's index.
#pragma once

// The text of a list's entry -1 that selects no entry and keeps the entries (-1 without it clears
// the list): the choice the list showed has gone.
constexpr const char kEmptySelectionText[] = "<EMPTY_SELECTION>";
