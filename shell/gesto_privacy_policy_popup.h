// gesto_privacy_policy_popup.h: the one-time consent to the privacy policy.
//
//   popup->host = plat::Ref<plat::Component>(manager);   // a gestoPrivacyPolicyHost
//   popup->OpenPopup();                                  // at start, while no consent is stored
//
// It shows the policy (row 0 of "xmlData/PrivacyPolicy" in Korean, Japanese or, for every other
// language, English; a built-in text when the table gives none) with a consent box and an Agree
// button that works only while the box is ticked. Agreeing stores the consent through the host
// and closes the popup, which has no other way out.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_button.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"
#include "shell/xml_records.h"

#include <string>
#include <vector>

class gestoPrivacyPolicyHost {
public:
    virtual ~gestoPrivacyPolicyHost() = default;
    // The consent is set and stored at once.
    virtual void AgreePrivacyPolicy() = 0;
    virtual int CurrentLanguage() const = 0;
    virtual void RefreshDPI() = 0;
};

class GestoPrivacyPolicyPopup : public plat::Component {
public:
    // What the popup shows when the table cannot be read or has no text for the language.
    static const char* const kFallbackText;

    plat::Ref<plat::ui::Label> privacyPolicyLabel;
    plat::Ref<plat::ui::Button> privacyPolicyButton;
    plat::Ref<plat::ui::Label> title;
    plat::Ref<plat::ui::Label> agree;
    plat::Ref<plat::Node> toggleSprite;
    bool checkedThis = false;
    // The policy table while the popup is open.
    std::vector<xmlPrivacyPolicy> privacyPolicy;
    // The manager (a gestoPrivacyPolicyHost).
    plat::Ref<plat::Component> host;
    // The table read on opening.
    std::string tablePath = "xmlData/PrivacyPolicy";

    // Builds data/ui/privacy_popup.json under options.parent, hidden; the layout's root carries the
    // popup and is the object shown and hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void OpenPopup();
    void SetToggleSprite();
    std::string GetPrivacyPolicyLabel() const;
    void OnClickCheckAgree();
    void OnClickAgree();
    void ClosePopup();
    bool isShown() const { return node().ownActive(); }
    // Breaks a text into lines of at most `columns` columns (a wide East Asian character takes two),
    // at spaces where the line has them.
    static std::string WrapText(const std::string& text, int columns);

    PLAT_FIELDS(GestoPrivacyPolicyPopup, privacyPolicyLabel, privacyPolicyButton, title, agree, toggleSprite,
                checkedThis, host, tablePath)
};
