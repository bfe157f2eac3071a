#!/usr/bin/env python3
"""Writes the shipped content (content/build.json, content/scenes/*.json).

The scenes hold 31 lockable songs, 34 timer holders and 33 lock-button slots: writing them by
hand invites a typo in one path out of hundreds, so they are generated here and checked before
anything is written (unique sibling names, every reference and button target resolves, every
label reference carries a Label, every clip exists, every component class of the app appears).

    python3 tools/make_content.py           # regenerate the JSON
    python3 tools/make_content.py --check   # exit 1 if the JSON on disk is not what this writes
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
SCREEN_W, SCREEN_H = 1080, 1920

# Palette: one dark theme for every screen.
BG = "#12101c"
CARD = "#1f1b2e"
RAISED = "#2a2540"
ACCENT = "#8b5cf6"
ACCENT_2 = "#22d3ee"
TEXT = "#f4f4f8"
MUTED = "#9a97b0"
LOCKED = "#3b3552"
COUNTING = "#f59e0b"
CLEAR = "#00000000"
SHADE = BG + "b3"  # over a control that cannot act now

# Type sizes in px.
TITLE = 64
HEADING = 56
BODY = 40
SMALL = 36

SONGS = [  # (name, tempo and style): song N is slot N
    ("Neon Skyline", "128 BPM · House"),
    ("Bassline Rider", "140 BPM · Dubstep"),
    ("Midnight Circuit", "124 BPM · Techno"),
    ("Laser Bloom", "126 BPM · Electro"),
    ("Velvet Drop", "122 BPM · Deep house"),
    ("Pulse Harbor", "130 BPM · Trance"),
    ("Glow Theory", "118 BPM · Synthwave"),
    ("Static Dreams", "100 BPM · Chill"),
    ("Afterglow Run", "132 BPM · Progressive"),
    ("Solar Flare", "150 BPM · Hardstyle"),
    ("Deep Orbit", "120 BPM · Ambient"),
    ("Crystal Rave", "136 BPM · Trance"),
    ("Thunder Step", "140 BPM · Drumstep"),
    ("Night Shift", "125 BPM · Tech house"),
    ("Echo Chamber", "110 BPM · Downtempo"),
    ("Hyper Drift", "174 BPM · Drum & bass"),
    ("Sugar Voltage", "128 BPM · Future bass"),
    ("Polar Lights", "122 BPM · Melodic"),
    ("Turbo Funk", "115 BPM · Nu disco"),
    ("Ocean Wire", "126 BPM · House"),
    ("Prism Fold", "138 BPM · Psytrance"),
    ("Gravity Loop", "130 BPM · Techno"),
    ("Firefly Bass", "145 BPM · Trap"),
    ("Zero Hour", "128 BPM · Big room"),
    ("Mirror Dance", "120 BPM · Disco"),
    ("Cobalt Sky", "124 BPM · Progressive"),
    ("Wild Frequency", "150 BPM · Hardstyle"),
    ("Sunrise Reset", "112 BPM · Chill"),
    ("Magnet Groove", "126 BPM · Funky house"),
    ("Last Voltage", "140 BPM · Dubstep"),
    ("Final Bounce", "128 BPM · Electro"),
]
SLOTS = 33  # the registries hold 33 slots; songs use the first len(SONGS)

PADS = [  # (object name, label, clip file): four rows, one colour per row
    ("Kick", "Kick", "kick"), ("Snare", "Snare", "snare"),
    ("Clap", "Clap", "clap"), ("Rim", "Rim", "rim"),
    ("HatClosed", "Hat", "hat_closed"), ("HatOpen", "Open hat", "hat_open"),
    ("Shaker", "Shaker", "shaker"), ("TomHigh", "Tom hi", "tom_high"),
    ("TomLow", "Tom lo", "tom_low"), ("BassC", "Bass C", "bass_c"),
    ("BassF", "Bass F", "bass_f"), ("BassG", "Bass G", "bass_g"),
    ("SynthC", "Synth C", "synth_c"), ("SynthE", "Synth E", "synth_e"),
    ("SynthG", "Synth G", "synth_g"), ("Stab", "Stab", "chord_stab"),
]
PAD_ROW_COLORS = ["#6d3fd9", "#0e7490", "#9d2f86", "#b45309"]

MUSIC = ["Neon Drive", "Midnight Groove", "Pixel Rush", "Sunset Bounce"]  # the first is the scene's clip

# Every component class of the app; the shipped content holds each at least once.
SYSTEM_CLASSES = (
    [f"c{n}" for n in range(1, 30)]
    + ["Countdowntimer", "CountdownScript", "CountdownTimer", "video_button", "UImanager"]
    + [f"UImanager{n}" for n in range(1, SLOTS + 1)]
    + ["playvideo", "Playlist1", "playlist2", "playlist3", "Admanager", "SongListLauncher",
       "LauchpadDynamic", "MainList", "AudioManager", "SnapScrolling", "ScrollRectScript",
       "titlescreen", "BackToHome", "ChangeScene", "fulladd", "PadButton", "UIma", "sharing",
       "RateMyAppAdvanced"]
)


class Ref(str):
    """An object path used as a reference; checked against the scene before writing."""


class LabelRef(Ref):
    """A reference to an object that must carry a Label."""


# --- building blocks ---------------------------------------------------------------------------

def obj(name, rect=None, components=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if rect is not None:
        o["rect"] = list(rect)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def panel(color):
    return {"type": "Panel", "color": color}


def label(text, size=BODY, color=TEXT, align="left"):
    return {"type": "Label", "text": text, "size": size, "color": color, "align": align}


def button(*actions):
    return {"type": "Button", "onPress": list(actions)}


def call(target, method, arg=None):
    action = {"target": Ref(target), "call": method}
    if arg is not None:
        action["arg"] = arg
    return action


def set_active(target, value):
    return {"target": Ref(target), "setActive": value}


def text_object(name, rect, text, size=BODY, color=TEXT, align="left"):
    return obj(name, rect, [label(text, size, color, align)])


def button_object(name, rect, text, color, actions, size=SMALL, text_color=TEXT, extra=(),
                  press_on=None, key=None, children=()):
    b = button(*actions)
    if press_on:
        b["pressOn"] = press_on
    if key:
        b["key"] = key
    return obj(name, rect, [panel(color), label(text, size, text_color, "center"), b, *extra],
               children)


def bound_text(field, texts=None, source=None, fmt=None):
    part = {"type": "BoundText", "field": field}
    if source is not None:
        part["source"] = Ref(source)
    if texts:
        part["texts"] = "|".join(f"{k}={v}" for k, v in texts.items())
    if fmt:
        part["format"] = fmt
    return part


def bound_color(field, equals, color, other, source=None):
    part = {"type": "BoundColor", "field": field, "equals": equals, "color": color,
            "otherColor": other}
    if source is not None:
        part["source"] = Ref(source)
    return part


# What a lock button says: the rewarded video's readiness, read from the ad service.
VIDEO_TEXTS = {"ready": "Watch video", "loading": "Loading video…", "unavailable": "No video now"}


# --- scene 0: Main -----------------------------------------------------------------------------

def countdown_class(slot):
    if slot <= 29:
        return f"c{slot}"
    return {30: "Countdowntimer", 31: "CountdownScript"}[slot]


def song_path(slot):
    return f"SongList/Songs/Content/Song{slot}"


CARD_H, CARD_GAP = 150, 16
NOTICE_RECT = [110, 86, 610, 56]  # the style line's place, up to the Play button
NOTICE = 32
UNLOCKED_TEXT = "Unlocked until a 60 s countdown ends"


def song_card(slot, name, style):
    path = song_path(slot)
    y = CARD_GAP + (slot - 1) * (CARD_H + CARD_GAP)
    return obj(f"Song{slot}", [40, y, 1000, CARD_H], [panel(CARD)], [
        text_object("Number", [0, 0, 100, CARD_H], f"{slot:02d}", SMALL, MUTED, "center"),
        text_object("Name", [110, 12, 500, 76], name, 44),
        text_object("Style", [110, 88, 500, 52], style, SMALL, MUTED),
        # Unlocked, the countdown not started yet (the 10 s after a reward): the line says the song
        # locks again. It reads the lock button's own flag; the timer covers it while counting.
        obj("Unlocked", NOTICE_RECT, [
            panel(CLEAR), label("", NOTICE, ACCENT_2),
            bound_text("active", {"true": "", "false": UNLOCKED_TEXT}, f"{path}/Lock"),
            bound_color("active", "false", CARD, CLEAR, f"{path}/Lock"),
        ]),
        # Counting: the timer label covers the style line in the counting colour.
        obj("Timer", NOTICE_RECT, [
            panel(CARD), label("", SMALL, COUNTING),
            {"type": countdown_class(slot), "timerText": LabelRef(f"{path}/Timer"),
             "Myself": Ref(f"{path}/Timer"), "Playvide_bu": Ref(f"{path}/Lock")},
        ], active=False),
        # Unlocked: Play opens the pad screen in place of the list (backHome brings the list back;
        # a countdown under the inactive list waits meanwhile).
        # The pad screen's heading names the song it was opened for.
        button_object("Play", [730, 25, 246, 100], "Play", ACCENT,
                      [set_active("Pads", True), set_active("SongList", False),
                       call("Pads/Heading", "Label.SetText", name),
                       call("Pads/Style", "Label.SetText", style)], BODY),
        # Locked: the lock button lies over Play (later siblings are drawn and tapped on top).
        # With no video to be had the button is shaded: it reads as off (a press still asks).
        button_object("Lock", [620, 0, 380, CARD_H], VIDEO_TEXTS["loading"], LOCKED,
                      [call(f"{path}/Lock", "playvideo.Play_video", slot)], BODY,
                      extra=[{"type": "playvideo"}, bound_text("ads.rewarded", VIDEO_TEXTS)],
                      children=[obj("Shade", [0, 0, 380, CARD_H], [
                          panel(CLEAR), bound_color("ads.rewarded", "unavailable", SHADE, CLEAR)])]),
    ])


def header():
    return obj("Header", [0, 0, SCREEN_W, 150], children=[
        text_object("Logo", [40, 25, 520, 100], "Beatvolt", TITLE),
        button_object("Help", [620, 35, 200, 80], "Help", LOCKED,
                      [call("Help", "BackToHome.back")]),
        button_object("Scene2", [840, 35, 200, 80], "Free kit", LOCKED,
                      [call("SongList/Header/Scene2", "ChangeScene.changeToScene", 1)],
                      extra=[{"type": "ChangeScene"}]),
    ])


def toolbar():
    tool = "SongList/Toolbar"
    return obj("Toolbar", [0, 160, SCREEN_W, 80], [{"type": "sharing"}], [
        button_object("Share", [40, 0, 320, 80], "Share", CARD,
                      [call(tool, "sharing.ShareSocialMedia")], text_color=ACCENT_2),
        button_object("Rate", [380, 0, 320, 80], "Rate", CARD,
                      [call(tool, "sharing.RateMyApp")], text_color=ACCENT_2,
                      extra=[{"type": "RateMyAppAdvanced"}]),
        button_object("MoreApps", [720, 0, 320, 80], "More apps", CARD,
                      [call(tool, "sharing.GetMyApp")], text_color=ACCENT_2),
    ])


PACK_W, PACK_GAP, PACK_COUNT = 800, 40, 5
PACK_X = 40  # the template's place: clones keep it
PACK_START = (SCREEN_W - PACK_W) // 2 - PACK_X  # the content's x with the first card centred


def pack_carousel():
    content_w = PACK_X + PACK_COUNT * PACK_W + (PACK_COUNT - 1) * PACK_GAP + PACK_X
    dots_w = PACK_COUNT * 28 + (PACK_COUNT - 1) * 12
    dots = [obj(f"Dot{i + 1}", [i * 40, 0, 28, 12], [
        panel(MUTED),
        {"type": "BoundColor", "source": Ref("SongList/Packs/Content"),
         "field": "SnapScrolling.selectedPanID", "equals": str(i), "color": ACCENT_2,
         "otherColor": LOCKED}]) for i in range(PACK_COUNT)]
    return obj("Packs", [0, 250, SCREEN_W, 240],
               [{"type": "ScrollView", "content": Ref("SongList/Packs/Content"), "horizontal": True,
                 "paging": True}],
               [obj("Content", [PACK_START, 0, content_w, 220], [
                   {"type": "SnapScrolling", "panCount": PACK_COUNT, "panOffset": PACK_GAP,
                    "panPrefab": Ref("Templates/PackCard")},
                   {"type": "ScrollRectScript"},
               ]),
                obj("Dots", [(SCREEN_W - dots_w) // 2, 224, dots_w, 12], children=dots)])


def pack_template():
    # Clones keep the template's local placement (40, 20) inside the carousel's content; the
    # template itself waits offscreen, active, since clones copy its active flag.
    return obj("Templates", [2 * SCREEN_W, 0, PACK_W + 2 * PACK_X, 240], children=[
        obj("PackCard", [PACK_X, 10, PACK_W, 200], [panel(RAISED)], [
            obj("Stripe", [0, 0, PACK_W, 10], [panel(ACCENT_2)]),
            text_object("Title", [0, 40, PACK_W, 70], "Song pack", 44, TEXT, "center"),
            text_object("Detail", [0, 115, PACK_W, 50], "16 pads · swipe for more", SMALL, MUTED,
                        "center"),
        ]),
    ])


def music_player():
    player = "SongList/Player"
    # Play toggles (PlayMusic stops a playing clip): its words follow the player's state.
    playing = bound_text("AudioPlayer.playing", {"true": "Stop", "false": "Play"}, player)
    controls = [("Previous", "AudioManager.PreviousTitle", LOCKED, ()),
                ("Play", "AudioManager.PlayMusic", ACCENT, (playing,)),
                ("Next", "AudioManager.NextTitle", LOCKED, ())]
    return obj("Player", [40, 500, 1000, 220], [
        panel(CARD),
        {"type": "AudioPlayer", "clip": f"sounds/music/{MUSIC[0]}.wav", "volume": 0.8, "loop": True},
        {"type": "AudioManager", "musicClips": [f"sounds/music/{m}.wav" for m in MUSIC],
         "clipTitleText": LabelRef(f"{player}/Title"), "clipTimeText": LabelRef(f"{player}/Time"),
         "beatscreen": Ref("Pads")},
    ], [
        text_object("Title", [30, 8, 700, 64], "Tap Play for music", 44),
        text_object("Time", [30, 70, 560, 44], f"{len(MUSIC)} background loops", SMALL, MUTED),
        obj("Elapsed", [600, 70, 180, 44], [label("0:00", SMALL, TEXT, "right"),
                                            bound_text("AudioPlayer.time", source=player, fmt="clock")]),
        text_object("Of", [782, 70, 40, 44], "/", SMALL, MUTED, "center"),
        obj("Length", [826, 70, 144, 44], [label("0:00", SMALL, MUTED, "left"),
                                           bound_text("AudioPlayer.length", source=player,
                                                      fmt="clock")]),
        obj("Track", [30, 120, 940, 8], [panel(LOCKED)], [
            obj("Fill", [0, 0, 0, 8], [panel(ACCENT_2),
                                      {"type": "BoundBar", "source": Ref(player),
                                       "field": "AudioPlayer.time", "maxField": "AudioPlayer.length",
                                       "width": 940}])]),
        *[button_object(text, [36 + i * 316, 140, 296, 66], text, color, [call(player, method)],
                        extra=extra)
          for i, (text, method, color, extra) in enumerate(controls)],
    ])


SONGS_Y = 736
# The banner's own strip at the bottom (50 of 360 units across: 150 px): nothing to tap lies under.
BANNER_STRIP_H = 160
SONGS_H = SCREEN_H - BANNER_STRIP_H - SONGS_Y


def testers_playlists():
    # A playlist's Watch asks for the rewarded video with no slot of its own (it rewards the song
    # last asked for), and Preview only logs: worded as what they do, on the testers' screen.
    cards = []
    for i, cls in enumerate(["Playlist1", "playlist2", "playlist3"]):
        path = f"Testers/Card/Playlists/{cls}"
        cards.append(obj(cls, [i * 300, 0, 280, 196], [panel(RAISED), {"type": cls}], [
            text_object("Name", [0, 4, 280, 56], f"Playlist {i + 1}", SMALL, TEXT, "center"),
            button_object("Watch", [12, 64, 256, 56], "Rewarded video", ACCENT,
                          [call(path, f"{cls}.Play_video")], 30),
            button_object("Preview", [12, 128, 256, 56], "Log a line", LOCKED,
                          [call(path, f"{cls}.Play_video1")], 30),
        ]))
    return obj("Playlists", [40, 300, 880, 196], children=cards)


def song_list():
    content_h = CARD_GAP + len(SONGS) * (CARD_H + CARD_GAP)
    return obj("SongList", [0, 0, SCREEN_W, SCREEN_H],
               [panel(BG), {"type": "SongListLauncher"}, {"type": "MainList"}], [
        header(),
        toolbar(),
        pack_carousel(),
        music_player(),
        obj("Songs", [0, SONGS_Y, SCREEN_W, SONGS_H],
            [{"type": "ScrollView", "content": Ref("SongList/Songs/Content"), "horizontal": False}],
            [obj("Content", [0, 0, SCREEN_W, content_h],
                 children=[song_card(n, name, style) for n, (name, style) in enumerate(SONGS, 1)])]),
        obj("BannerStrip", [0, SCREEN_H - BANNER_STRIP_H, SCREEN_W, BANNER_STRIP_H], [panel("#0c0a14")]),
    ])


PAD_SIZE, PAD_GAP = 230, 20


def pad_screen():
    grid_w = 4 * PAD_SIZE + 3 * PAD_GAP
    pads = []
    for i, (name, text, clip) in enumerate(PADS):
        row, col = divmod(i, 4)
        rect = [col * (PAD_SIZE + PAD_GAP), row * (PAD_SIZE + PAD_GAP), PAD_SIZE, PAD_SIZE]
        path = f"Pads/Grid/{name}"
        pads.append(obj(name, rect, [
            panel(PAD_ROW_COLORS[row]), label(text, BODY, TEXT, "center"),
            {"type": "PadButton", "clipToLoad": clip},
            {"type": "AudioPlayer", "clip": f"sounds/pads/{clip}.wav"},
            {**button(call(path, "AudioPlayer.Play")), "pressOn": "down"},
        ]))
    return obj("Pads", [0, 0, SCREEN_W, SCREEN_H], [panel(BG), {"type": "LauchpadDynamic"}], [
        # Back counts twice on the full-screen cadence: backHome, then the pad screen's deactivation.
        button_object("Back", [40, 50, 220, 100], "Back", LOCKED,
                      [call("SongList", "SongListLauncher.backHome"), set_active("Pads", False)], BODY,
                      key="escape"),
        # The song's Play sets the heading and the style line.
        text_object("Caption", [300, 36, 740, 40], "Now playing", 30, MUTED),
        text_object("Heading", [300, 76, 740, 76], "Beat pads", HEADING),
        text_object("Style", [300, 152, 740, 44], "", SMALL, ACCENT_2),
        text_object("Hint", [50, 250, 980, 60], "Tap pads, several at once", BODY, MUTED),
        obj("Grid", [(SCREEN_W - grid_w) // 2, 400, grid_w, grid_w], children=pads),
        text_object("Rows", [50, 1440, 980, 60], "Drums · Percussion · Low end · Synth", SMALL,
                    MUTED, "center"),
    ], active=False)


def help_screen():
    lines = ["Every song starts locked.",
             "Watch a video to unlock one.",
             "10 s later its 60 s countdown starts;",
             "when it runs out, the song locks again.",
             "Open a song to play its 16 pads."]
    return obj("Help", [0, 0, SCREEN_W, SCREEN_H],
               [panel(BG + "e6"), {"type": "BackToHome", "cat_select": Ref("SongList/Packs")}], [
        obj("Card", [60, 560, 960, 720], [panel(CARD)], [
            text_object("Heading", [40, 30, 880, 90], "How it works", HEADING),
            *[text_object(f"Line{i + 1}", [40, 150 + i * 80, 880, 70], line, 38)
              for i, line in enumerate(lines)],
            button_object("Testers", [60, 570, 400, 100], "Tester tools", LOCKED,
                          [set_active("Testers", True)], BODY),
            button_object("Close", [500, 570, 400, 100], "Close", ACCENT,
                          [set_active("Help", False)], BODY, key="escape"),
        ]),
    ], active=False)


def testers_screen():
    lines = ["Controls for trying the app's rules.",
             "Their effects show in the log."]
    return obj("Testers", [0, 0, SCREEN_W, SCREEN_H], [panel(BG)], [
        obj("Card", [60, 360, 960, 960], [panel(CARD)], [
            text_object("Heading", [40, 30, 880, 90], "Tester tools", HEADING),
            *[text_object(f"Line{i + 1}", [40, 130 + i * 60, 880, 56], line, SMALL, MUTED)
              for i, line in enumerate(lines)],
            testers_playlists(),
            button_object("StopMusic", [40, 540, 880, 90], "Stop music and hide the banner", LOCKED,
                          [call("SongList/Player", "AudioManager.StopMusic")], SMALL),
            text_object("CounterCaption", [40, 680, 600, 60], "Seconds counter", SMALL, MUTED),
            obj("Counter", [640, 680, 280, 60],
                [label("5.00", SMALL, COUNTING, "right"), {"type": "CountdownTimer", "levelToLoad": "Main"}]),
            button_object("Close", [280, 810, 400, 100], "Close", ACCENT,
                          [set_active("Testers", False)], BODY, key="escape"),
        ]),
    ], active=False)


def title_screen():
    return obj("Title", [0, 0, SCREEN_W, SCREEN_H],
               [panel(BG), {"type": "titlescreen", "tile_screen": Ref("Title")}], [
        text_object("Logo", [0, 760, SCREEN_W, 120], "Beatvolt", 72, TEXT, "center"),
        text_object("Tagline", [0, 890, SCREEN_W, 60], "Tap the pads. Drop the beat.", BODY, MUTED,
                    "center"),
        # The title hides itself after two seconds: the bar fills over them.
        obj("Track", [340, 990, 400, 8], [panel(LOCKED)], [
            obj("Bar", [0, 0, 0, 8], [panel(ACCENT_2), {"type": "BoundBar", "seconds": 2.0,
                                                       "width": 400}])]),
    ])


def registry():
    holders = [obj("UImanager", components=[{"type": "UImanager", "timer": Ref("Registry")}])]
    for slot in range(1, SLOTS + 1):
        timer = Ref(f"{song_path(slot)}/Timer") if slot <= len(SONGS) else None
        holders.append(obj(f"UImanager{slot}", components=[{"type": f"UImanager{slot}", "timer": timer}]))
    buttons = {"type": "video_button", "playvideo_button": Ref("SongList/Songs")}
    for slot in range(1, SLOTS + 1):
        buttons[f"playvideo_button{slot}"] = Ref(f"{song_path(slot)}/Lock") if slot <= len(SONGS) else None
    return obj("Registry", components=[buttons, {"type": "UIma"}], children=holders)


def main_scene():
    # Later roots are drawn over earlier ones: the title screen comes last.
    return {"name": "Main", "objects": [
        obj("Ads", components=[{"type": "Admanager"}, {"type": "fulladd"}]),
        registry(),
        song_list(),
        pad_screen(),
        help_screen(),
        testers_screen(),
        pack_template(),
        title_screen(),
    ]}


# --- scene 1: Second ---------------------------------------------------------------------------

FREE_KIT = [  # (object name, label, clip file): a free kit of eight, two rows
    ("Kick", "Kick", "kick"), ("Clap", "Clap", "clap"), ("HatOpen", "Open hat", "hat_open"),
    ("Shaker", "Shaker", "shaker"), ("BassC", "Bass C", "bass_c"), ("BassG", "Bass G", "bass_g"),
    ("SynthE", "Synth E", "synth_e"), ("Stab", "Stab", "chord_stab"),
]


def second_scene():
    # A free kit: a pad screen of its own, with its own ad manager (each scene load registers one).
    grid_w = 4 * PAD_SIZE + 3 * PAD_GAP
    pads = []
    for i, (name, text, clip) in enumerate(FREE_KIT):
        row, col = divmod(i, 4)
        rect = [col * (PAD_SIZE + PAD_GAP), row * (PAD_SIZE + PAD_GAP), PAD_SIZE, PAD_SIZE]
        path = f"Screen/Grid/{name}"
        pads.append(obj(name, rect, [
            panel(PAD_ROW_COLORS[row + 2]), label(text, BODY, TEXT, "center"),
            {"type": "AudioPlayer", "clip": f"sounds/pads/{clip}.wav"},
            {**button(call(path, "AudioPlayer.Play")), "pressOn": "down"},
        ]))
    return {"name": "Second", "objects": [
        obj("Ads", components=[{"type": "Admanager"}]),
        obj("Screen", [0, 0, SCREEN_W, SCREEN_H], [panel(BG)], [
            button_object("Back", [40, 50, 220, 100], "Songs", LOCKED,
                          [call("Screen/Back", "ChangeScene.changeToScene", 0)], BODY,
                          extra=[{"type": "ChangeScene"}], key="escape"),
            text_object("Heading", [300, 50, 740, 100], "Free kit", HEADING),
            text_object("Hint", [50, 250, 980, 60], "Eight pads, free for everyone", BODY, MUTED),
            obj("Grid", [(SCREEN_W - grid_w) // 2, 400, grid_w, 2 * PAD_SIZE + PAD_GAP],
                children=pads),
        ]),
    ]}


SCENES = {"scenes/main.json": main_scene, "scenes/second.json": second_scene}


# --- checks ------------------------------------------------------------------------------------

COLOR = re.compile(r"#[0-9a-f]{6}$")
PANEL_COLOR = re.compile(r"#[0-9a-f]{6}([0-9a-f]{2})?$")
BAD_NAME = re.compile(r'[/.:\[\]"]')


def index_objects(scene):
    """Path -> object, checking names on the way."""
    paths, problems = {}, []

    def walk(objects, prefix):
        seen = set()
        for o in objects:
            name = o["name"]
            if BAD_NAME.search(name):
                problems.append(f"{prefix}{name}: bad character in the name")
            if name in seen:
                problems.append(f"{prefix}{name}: two siblings share the name")
            seen.add(name)
            paths[prefix + name] = o
            walk(o.get("children", []), prefix + name + "/")

    walk(scene["objects"], "")
    return paths, problems


def check_scene(file, scene):
    paths, problems = index_objects(scene)

    def types_on(path):
        return [c["type"] for c in paths[path].get("components", [])]

    def check_ref(where, value):
        if not isinstance(value, Ref):
            return
        if value not in paths:
            problems.append(f"{where}: no object at '{value}'")
        elif isinstance(value, LabelRef) and "Label" not in types_on(value):
            problems.append(f"{where}: '{value}' carries no Label")

    for path, o in paths.items():
        types = [c["type"] for c in o.get("components", [])]
        for t in set(types):
            if types.count(t) > 1:
                problems.append(f"{path}: two {t} components")
        for c in o.get("components", []):
            where = f"{file}: {path}:{c['type']}"
            for key, value in c.items():
                check_ref(f"{where}.{key}", value)
                if isinstance(value, list) and key == "musicClips":
                    for clip in value:
                        if not (CONTENT / clip).is_file():
                            problems.append(f"{where}.{key}: no clip {clip}")
            if c["type"] == "AudioPlayer" and not (CONTENT / c["clip"]).is_file():
                problems.append(f"{where}.clip: no clip {c['clip']}")
            if c["type"] == "Label" and not COLOR.match(c["color"]):
                problems.append(f"{where}.color: not #rrggbb")
            if c["type"] == "Panel" and not PANEL_COLOR.match(c["color"]):
                problems.append(f"{where}.color: not #rrggbb[aa]")
            for i, action in enumerate(c.get("onPress", [])):
                target = action["target"]
                check_ref(f"{where}.onPress[{i}]", target)
                if "call" in action and target in paths:
                    cls = action["call"].split(".")[0]
                    if cls not in types_on(target):
                        problems.append(f"{where}.onPress[{i}]: '{target}' carries no {cls}")
    return problems


def generate():
    files = {"build.json": {"scenes": list(SCENES), "screen": [SCREEN_W, SCREEN_H]}}
    for file, make in SCENES.items():
        files[file] = make()
    problems, classes = [], set()
    for file, scene in files.items():
        if file == "build.json":
            continue
        problems += check_scene(file, scene)
        classes |= {c["type"] for o in index_objects(scene)[0].values()
                    for c in o.get("components", [])}
    problems += [f"no component of class {cls} in any scene" for cls in SYSTEM_CLASSES
                 if cls not in classes]
    return files, problems


def render(data):
    return render_value(data, 0) + "\n"


def render_value(value, indent, width=110):
    """JSON with short values on one line, so a rect or a component reads at a glance."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + render_value(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [f"{pad}{json.dumps(k)}: {render_value(v, indent + 2, width)}"
             for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files on disk instead of writing them")
    args = parser.parse_args()

    files, problems = generate()
    for problem in problems:
        print(f"make_content: {problem}", file=sys.stderr)
    if problems:
        return 1
    stale = []
    for file, data in files.items():
        path = CONTENT / file
        text = render(data)
        if args.check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(file)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    for file in stale:
        print(f"make_content: content/{file} differs from what the generator writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
