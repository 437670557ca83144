#pragma once
// A web site of the directory: its reference (0 until it is stored), its
// title, its address and its category (the item number of a web-site
// category; 0 for none). Two spellings of one address that differ only in
// letter case, in a leading "http://" or in a final "/" name the same site:
// AddressKey gives the form they share, which is what a look-up compares.

#include <QString>
#include <cstdint>

namespace directory {

class Website {
public:
    Website() = default;
    Website(const QString &address, const QString &title) : m_address(address), m_title(title) {}

    int32_t Reference() const { return m_reference; }
    const QString &Address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    const QString &Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    int16_t Category() const { return m_category; }
    void setCategory(int16_t category) { m_category = category; }

    // The address in lower case, trimmed, without a leading "http://" and
    // ending in "/".
    static QString AddressKey(const QString &address);
    // The form in which the address of an open web-site window is compared
    // with a site to open: lower case, every "http://" in it removed, ending
    // in "/". Any other scheme stays, so "https://" matches only "https://".
    static QString NormalisedAddress(const QString &address);

private:
    friend class Directory;
    int32_t m_reference = 0;
    QString m_address;
    QString m_title;
    int16_t m_category = 0;
};

} // namespace directory
