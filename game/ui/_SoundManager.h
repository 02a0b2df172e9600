// _SoundManager: the main menu's music source, its sound on/off button and the buttons' click.
// The setting is "Music": true means muted, music and effects alike. Beside the button, two sliders
// set the music's and the effects' levels (SoundVolumes), heard at once as they move.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"
#include "game/ui/SoundVolumes.h"

class _SoundManager : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> MainMenuAudioSource;
    eng::AudioClipPtr ButtonClickClip;
    /// The sound button's icon.
    eng::Ref<eng::Image> MusicOnImage;
    /// A procedural sprite: a shape, its tint and the phrase drawn on it (the icon's child Text).
    struct Sprite {
        std::string shape = "circle";
        eng::Vec4 color{1, 1, 1, 1};
        std::string label;
        /// The tint of the whole button (`MusicBar`) in this state: off must not look on.
        eng::Vec4 barColor{1, 1, 1, 1};
    };
    /// The icon for sound on and for sound off.
    Sprite MusicOnSprite, MusicOffSprite;
    /// The sound button's own face (none: only the icon changes).
    eng::Ref<eng::Image> MusicBar;

    /// The two level sliders (0..1); none: the levels still apply, only nothing moves them.
    eng::Ref<eng::Slider> MusicVolumeSlider, EffectsVolumeSlider;
    /// The menu's other effect sources (the character's tap), kept at the effects level.
    std::vector<eng::Ref<eng::AudioSource>> EffectSources;

    /// Mutes the menu source and the listener exactly when "Music" is true; shows the matching icon;
    /// applies the stored levels and shows them on the sliders.
    void Start() override;
    /// The sliders: store the level and apply it to what plays now and what plays next.
    void SetMusicVolume(float level);
    void SetEffectsVolume(float level);
    /// The sound button: flips the mute (the menu source's and the listener's), stores it as
    /// "Music", shows the icon.
    void Mute_Resume_Music();
    /// Every menu button: the click once over the music (silent while muted).
    void Play_One_Shot_Clip();

private:
    void ShowIcon();
    // The music source's own level as the scene made it (the click's too, which shares the source)
    // and the effect sources with theirs: the player's levels scale these.
    float musicLevel_ = 1.0f;
    ScaledSources effectSources_;
    float music_ = 1.0f, effects_ = 1.0f;
};
