#include "tform1.h"

#include "inichanges.h"
#include "inisnapshot.h"

#include <algorithm>

namespace {

// X11 places windows in 16-bit coordinates; a saved position beyond them (the file may hold any
// 32-bit value) would overflow Qt's geometry arithmetic, so it is taken at the nearest end.
int windowCoordinate(int value) {
    return std::clamp(value, -32767, 32767);
}

QString section() {
    return QLatin1String(OptionKeys::Section);
}

QString keyName(OptionKeys::Index index) {
    return QLatin1String(OptionKeys::All[index].name);
}

} // namespace

// In the key table's order; the loading and the saving both go through this one table, so a key
// cannot end up bound to two places.
std::array<TForm1::OptionBinding, OptionKeys::Count> TForm1::optionBindings() {
    const auto checkBox = [](QCheckBox *box) {
        return OptionBinding{[box] { return int(box->isChecked()); },
                             [box](int value) {
                                 box->setChecked(value != 0);
                             }};
    };
    return {{
        checkBox(CBox_Arun),
        checkBox(CBox_Top),
        checkBox(CBox_Panz),
        checkBox(CBox_Transp),
        checkBox(CBox_Fix),
        {[this] { return RSlider_Transp->value(); },
         [this](int value) {
             RSlider_Transp->setValue(value);
         }},
        {[this] { return m_placement.outerPosition().x(); },
         [this](int value) {
             move(windowCoordinate(value), y());
         }},
        {[this] { return m_placement.outerPosition().y(); },
         [this](int value) {
             move(x(), windowCoordinate(value));
         }},
    }};
}

void TForm1::loadOptions() {
    // One read of the file for all the keys.
    const IniSnapshot file = Ini->snapshot();
    const auto bindings = optionBindings();
    for (int index = 0; index < OptionKeys::Count; ++index) {
        const OptionKeys::Key &key = OptionKeys::All[index];
        const QString name = keyName(OptionKeys::Index(index));
        const int value = key.kind == OptionKeys::Kind::Bool
                              ? int(file.ReadBool(section(), name, key.defaultValue != 0))
                              : file.ReadInteger(section(), name, key.defaultValue);
        bindings[index].show(value);
    }
}

// All the keys in one replace of the file: a refused save leaves the file as it was.
void TForm1::saveOptions(std::initializer_list<OptionKeys::Index> keys) {
    const auto bindings = optionBindings();
    IniChanges changes;
    for (const OptionKeys::Index index : keys) {
        const OptionKeys::Key &key = OptionKeys::All[index];
        const int value = bindings[index].value();
        if (key.kind == OptionKeys::Kind::Bool)
            changes.WriteBool(keyName(index), value != 0);
        else
            changes.WriteInteger(keyName(index), value);
    }
    Ini->Write(section(), changes);
}
