// contact.h - the address the About box offers for mail: shown on its contact
// line and handed to the mail handler as a mailto: link. One value for both.
#pragma once

#include <string_view>

// A reserved example domain: the program carries no real person's address.
inline constexpr std::string_view kContactAddress = "support@example.com";
