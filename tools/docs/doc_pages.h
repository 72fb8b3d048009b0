#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "simulations/kit/slot_description.h"

// The web documents' generated parts: each device's slot table and every number stated about
// a device's behaviour come from the slot descriptions, so the pages cannot drift from them.
namespace corvane::docs {

// A page that names a simulation or a fact no description has, or a marker left open.
class DocPageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The slot table of one simulation as HTML, in "tr" or "en".
std::string slotTable(const slots::Description& description, std::string_view language);

// A fact's value as the page shows it: its decimals, with a decimal comma in Turkish.
std::string formatFact(const slots::Fact& fact, std::string_view language);

// The fact of that id in any simulation's description; nullptr when none has it.
const slots::Fact* findFact(std::string_view id);

// The page with every generated part written afresh: the text between
// "<!-- slot-table:<id> -->" and "<!-- /slot-table -->" and the content of every
// <span data-fact="<id>">. The language is the page's own <html lang="...">.
std::string renderPage(std::string_view page);

}  // namespace corvane::docs
