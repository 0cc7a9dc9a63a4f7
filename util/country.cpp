#include "util/country.h"

#include "platform/process/host.h"

int NameLanguageFor(int country_code) {
    switch (country_code) {
        case 2:   // Canada (French)
        case 33:  // France
            return 2;
        case 49:  // Germany
        case 41:  // Switzerland
            return 3;
        case 31:  // Netherlands
        case 32:  // Belgium
            return 4;
        case 34:  // Spain
            return 5;
        case 39:  // Italy
            return 6;
        default:  // 1 USA, 44 United Kingdom, 61 Australia, and every other country
            return 1;
    }
}

// DOS reports the country code in a 16-bit register of which only the low byte is kept.
CountryRecord ReadCountryInfo() {
    HostCountry host = GetCountryInfo();
    CountryRecord country;
    country.date_order = host.date_order;
    country.date_separator = host.date_separator;
    country.time_separator = host.time_separator;
    country.country_code = host.country_code & 0xFF;
    return country;
}
