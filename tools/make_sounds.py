#!/usr/bin/python3
"""Builds the game's 33 sounds into res/<Name>.ogg.

    /usr/bin/python3 tools/make_sounds.py                 # everything
    /usr/bin/python3 tools/make_sounds.py effects speech  # groups: effects, speech, music
    /usr/bin/python3 tools/make_sounds.py DingSnd musicmenu

Effects are synthesised with numpy, the spoken lines come from espeak-ng
shaped by sox into machine voices, and the two music tracks are rendered by
the small sequencer at the end of this file. Every file is cut to its exact
length; the looping ones are periodic over that length so they loop without
a click. Needs numpy, sox, espeak-ng and oggenc; the game build does not.
"""

import os
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import needs  # noqa: E402

np = needs.module("numpy", "python3-numpy")

SR = 44100
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "res")
TMP = tempfile.mkdtemp(prefix="varnol_snd_")

# ---------------------------------------------------------------- output


def write_wav(path, x):
    """x: mono (n,) or stereo (2, n) floats in -1..1, written as 16-bit."""
    x = np.asarray(x, dtype=np.float64)
    if x.ndim == 1:
        x = x[None, :]
    data = np.clip(np.round(x.T * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2
        ch = w.getnchannels()
        raw = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return raw.reshape(-1, ch).T.astype(np.float64) / 32768.0


def save(name, x, quality=5):
    wav = os.path.join(TMP, name + ".wav")
    out = os.path.join(RES, name + ".ogg")
    for _ in range(3):
        write_wav(wav, x)
        # a fixed stream serial keeps a rebuild byte-for-byte the same
        serial = str(sum(map(ord, name)) * 7919)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", serial, "-o", out, wav], check=True)
        # the encoder moves peaks a little: measure the decoded file and pull it back under -0.9 dBFS
        subprocess.run(["oggdec", "-Q", "-o", wav, out], check=True)
        peak = 20 * np.log10(np.abs(read_wav(wav)).max() + 1e-12)
        if peak <= -0.9:
            break
        x = x * 10 ** ((-1.0 - peak) / 20)
    os.remove(wav)
    n = x.shape[-1]
    print(f"{name:16s} {n / SR:8.3f} s  decoded peak {peak:6.2f} dBFS")


# ---------------------------------------------------------------- helpers


def nsamp(sec):
    return int(round(sec * SR))


def taxis(n):
    return np.arange(n) / SR


def phase(freq):
    """Running phase (radians) of an instantaneous frequency curve, 0 at the first sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), np.shape(freq))
    return 2 * np.pi * np.concatenate(([0.0], np.cumsum(f[:-1]))) / SR


def bl_wave(ph, freq, shape="saw", top=16000.0, kmax=120):
    """Band-limited saw / square / triangle by adding harmonics below `top` Hz."""
    freq = np.broadcast_to(np.asarray(freq, dtype=np.float64), ph.shape)
    out = np.zeros_like(ph)
    fmin = max(freq.min(), 1.0)
    for k in range(1, kmax + 1):
        if k * fmin > top:
            break
        if shape != "saw" and k % 2 == 0:
            continue
        amp = 1.0 / k if shape != "tri" else (1.0 / k**2) * (-1) ** ((k - 1) // 2)
        fade = np.clip((top - k * freq) / (0.15 * top), 0.0, 1.0)
        out += amp * fade * np.sin(k * ph)
    return out


def svf(x, fc, res=0.0, mode="lp"):
    """State-variable filter with a per-sample cutoff (Hz); res 0..0.97."""
    n = len(x)
    fc = np.clip(np.broadcast_to(np.asarray(fc, dtype=np.float64), (n,)), 5.0, SR * 0.45)
    g = np.tan(np.pi * fc / SR).tolist()
    k = 2.0 - 2.0 * res
    xs = x.tolist()
    out = [0.0] * n
    ic1 = ic2 = 0.0
    for i in range(n):
        gi = g[i]
        a1 = 1.0 / (1.0 + gi * (gi + k))
        v3 = xs[i] - ic2
        v1 = a1 * ic1 + gi * a1 * v3
        v2 = ic2 + gi * v1
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "lp":
            out[i] = v2
        elif mode == "bp":
            out[i] = v1
        else:
            out[i] = xs[i] - k * v1 - v2
    return np.array(out)


def fft_filter(x, gain_of_freq):
    """Zero-phase filter by a gain curve; circular over the length of x."""
    spectrum = np.fft.rfft(x, axis=-1)
    f = np.fft.rfftfreq(x.shape[-1], 1.0 / SR)
    return np.fft.irfft(spectrum * gain_of_freq(f), n=x.shape[-1], axis=-1)


def lowpass_gain(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order))


def highpass_gain(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (fc / np.maximum(f, 1e-3)) ** (2 * order))


def env_exp(n, tau, attack=0.001):
    t = taxis(n)
    return np.minimum(t / attack, 1.0) * np.exp(-t / tau)


def fade_edges(x, fin=0.002, fout=0.012):
    """Raised-cosine fade at both ends so a one-shot starts and stops at silence."""
    x = x.copy()
    a, b = nsamp(fin), nsamp(fout)
    if a:
        x[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    if b:
        x[-b:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(b) + 1) / b)
    return x


def normalize(x, peak_db=-1.0):
    return x * (10 ** (peak_db / 20) / (np.abs(x).max() + 1e-12))


def shot(x, n):
    """Cut or pad a one-shot to n samples, fade its edges and bring its peak to -1 dBFS."""
    x = np.concatenate((x, np.zeros(max(0, n - len(x)))))[:n]
    return normalize(fade_edges(x))


def loop_freq(f, T):
    """Nearest frequency that fits a whole number of cycles into T seconds."""
    return max(1, round(f * T)) / T


# ---------------------------------------------------------------- effects


def fx_player_shoot(rng):
    n = nsamp(0.20)
    t = taxis(n)
    f = 260 + 2400 * np.exp(-t / 0.045)
    ph = phase(f)
    x = 0.6 * bl_wave(ph, f, "square") + 0.4 * bl_wave(phase(f * 1.013), f * 1.013, "saw")
    x = svf(x, 1500 + 9000 * np.exp(-t / 0.05))
    x += 0.25 * rng.standard_normal(n) * np.exp(-t / 0.004)
    return shot(x * env_exp(n, 0.065), n)


def fx_enemy_shoot(rng):
    n = nsamp(0.31)
    t = taxis(n)
    f = 140 + 900 * np.exp(-t / 0.08)
    ph = phase(f) + 1.8 * np.sin(2 * np.pi * 73 * t)
    x = bl_wave(ph, f * 1.6, "saw") + 0.5 * np.sign(np.sin(0.5 * ph)) * 0.4
    x = svf(x, 700 + 4200 * np.exp(-t / 0.07), res=0.5)
    return shot(x * env_exp(n, 0.11, attack=0.002), n)


def fx_enemy_bounce(rng):
    n = nsamp(0.29)
    t = taxis(n)
    f = 250 + 330 * np.exp(-t / 0.018)
    ph = phase(f)
    x = bl_wave(ph, f, "tri") + 0.45 * np.sin(2.31 * ph) * np.exp(-t / 0.05)
    x += 0.3 * np.sin(3.97 * ph) * np.exp(-t / 0.03)
    x += 0.3 * svf(rng.standard_normal(n), 2500) * np.exp(-t / 0.006)
    return shot(x * env_exp(n, 0.085), n)


def fx_player_bounce(rng):
    n = nsamp(0.27)
    t = taxis(n)
    f = 95 + 120 * np.exp(-t / 0.03) + 40 * np.exp(-((t - 0.02) / 0.01) ** 2)
    ph = phase(f)
    x = np.sin(ph) + 0.35 * bl_wave(ph, f, "square") * np.exp(-t / 0.04)
    x += 0.5 * svf(rng.standard_normal(n), 900) * np.exp(-t / 0.015)
    return shot(np.tanh(1.5 * x) * env_exp(n, 0.075), n)


def fx_ding(rng):
    n = nsamp(0.32)
    t = taxis(n)
    f0 = 1568.0
    x = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 0.22), (2.0, 0.35, 0.12), (2.76, 0.45, 0.1),
                            (4.07, 0.2, 0.06), (5.4, 0.15, 0.04)):
        x += amp * np.sin(2 * np.pi * f0 * ratio * t) * np.exp(-t / tau)
    return shot(x * np.minimum(t / 0.0008, 1.0), n)


def fx_blip(rng):
    n = nsamp(0.05)
    t = taxis(n)
    x = bl_wave(phase(np.full(n, 1320.0)), 1320.0, "square", top=12000)
    env = np.minimum(t / 0.001, 1.0) * np.clip((0.05 - t) / 0.03, 0, 1)
    return shot(x * env, n)


def fx_add_score(rng):
    n = nsamp(0.03)
    t = taxis(n)
    x = np.sin(2 * np.pi * 2093 * t) + 0.3 * np.sin(2 * np.pi * 4186 * t)
    return shot(x * env_exp(n, 0.008, attack=0.0005), n)


def fx_pause(rng):
    n = nsamp(0.28)
    t = taxis(n)
    x = np.zeros(n)
    for start, f, dur in ((0.0, 880.0, 0.11), (0.1, 1320.0, 0.17)):
        tt = t - start
        on = tt >= 0
        tone = bl_wave(2 * np.pi * f * np.maximum(tt, 0), f, "tri", top=9000)
        env = np.where(on, np.minimum(np.maximum(tt, 0) / 0.002, 1) * np.exp(-np.maximum(tt, 0) / (dur / 2.5)), 0)
        x += tone * env
    return shot(x, n)


def fx_klaxon(rng):
    n = nsamp(2.39)
    t = taxis(n)
    f = np.full(n, 90.0)
    amp = np.zeros(n)
    for start in (0.05, 1.22):
        tt = t - start
        seg = (tt >= 0) & (tt < 1.05)
        # a-OO-ga: a fast climb, a held note, a drop at the end
        curve = 170 + 150 * (1 - np.exp(-np.maximum(tt, 0) / 0.09)) - 60 * np.clip((tt - 0.8) / 0.25, 0, 1)
        f = np.where(seg, curve, f)
        a = np.clip(tt / 0.02, 0, 1) * np.clip((1.05 - tt) / 0.06, 0, 1)
        amp = np.where(seg, a, amp)
    ph = phase(f)
    x = bl_wave(ph, f, "saw", top=12000) + 0.6 * bl_wave(phase(f * 1.005), f * 1.005, "square", top=12000)
    x = 0.7 * svf(x, 950, res=0.7, mode="bp") + 0.4 * svf(x, 2400, res=0.6, mode="bp")
    x = np.tanh(3 * x / (np.abs(x).max() + 1e-9)) * amp
    return shot(x, n)


def fx_woorp(rng):
    n = nsamp(3.53)
    t = taxis(n)
    f = np.full(n, 80.0)
    amp = np.zeros(n)
    for start in (0.02, 1.72):
        tt = t - start
        seg = (tt >= 0) & (tt < 1.55)
        u = np.clip(tt / 1.3, 0, 1)
        curve = 85 * (640 / 85) ** (u ** 1.6) - 120 * np.clip((tt - 1.3) / 0.25, 0, 1)
        f = np.where(seg, curve, f)
        a = np.clip(tt / 0.05, 0, 1) * np.clip((1.55 - tt) / 0.2, 0, 1)
        amp = np.where(seg, a, amp)
    ph = phase(f)
    x = bl_wave(ph, f, "saw", top=10000) + 0.5 * np.sin(0.5 * ph)
    x = svf(x, f * 3.2 + 150, res=0.85) * amp
    # a slow echo that spills into the gap and past the second sweep
    d = nsamp(0.38)
    wet = np.zeros(n)
    for i in range(1, 5):
        wet[d * i:] += (0.42 ** i) * x[:n - d * i]
    x = x + svf(wet, 2500)
    return shot(x, n)


def fx_explosion(rng, length, boom_hz, noise_tau, cut_from, cut_to, cut_tau, crackle=0.0):
    n = nsamp(length)
    t = taxis(n)
    noise = rng.standard_normal(n)
    body = svf(noise, cut_to + (cut_from - cut_to) * np.exp(-t / cut_tau), res=0.2)
    body *= env_exp(n, noise_tau, attack=0.002)
    fb = boom_hz * (0.5 + 0.5 * np.exp(-t / 0.12))
    boom = np.sin(phase(fb)) * env_exp(n, noise_tau * 0.8, attack=0.003)
    x = body / (np.abs(body).max() + 1e-9) + 0.8 * boom
    if crackle:
        pops = (rng.random(n) < 0.004 * np.exp(-t / 0.25)) * rng.standard_normal(n)
        x += crackle * svf(pops, 3500) * 8
    return shot(np.tanh(1.4 * x), n)


def fx_enemy_die(rng):
    return fx_explosion(rng, 2.06, 70, 0.38, 7000, 120, 0.45, crackle=0.6)


def fx_core_die(rng):
    return fx_explosion(rng, 0.94, 55, 0.26, 3500, 90, 0.25, crackle=0.3)


def fx_core_blast(rng):
    n = nsamp(0.84)
    t = taxis(n)
    noise = svf(rng.standard_normal(n), 900 + 7000 * np.exp(-t / 0.15), res=0.3)
    ring = noise * np.sin(2 * np.pi * 310 * t)
    x = noise / np.abs(noise).max() + 0.7 * ring / np.abs(ring).max()
    x += 0.6 * np.sin(phase(90 * np.exp(-t / 0.4))) * np.exp(-t / 0.2)
    return shot(np.tanh(1.3 * x) * env_exp(n, 0.22, attack=0.001), n)


def fx_player_die(rng):
    n = nsamp(0.84)
    t = taxis(n)
    f = 70 + 900 * np.exp(-t / 0.16)
    tone = bl_wave(phase(f), f, "saw", top=9000) * np.exp(-t / 0.3)
    noise = svf(rng.standard_normal(n), 300 + 5000 * np.exp(-t / 0.12)) * np.exp(-t / 0.22)
    x = 0.6 * tone + noise / np.abs(noise).max()
    return shot(np.tanh(1.3 * x) * np.minimum(t / 0.002, 1), n)


# -- loops: every component repeats a whole number of times over the file


def fx_thrust(rng):
    n = nsamp(1.69)
    T = n / SR
    t = taxis(n)
    noise = rng.standard_normal(n)
    rumble = fft_filter(noise, lambda f: lowpass_gain(320, 2)(f) * (1 + 3 * np.exp(-((f - 85) / 30) ** 2)))
    hiss = fft_filter(noise, lambda f: highpass_gain(1500)(f) * lowpass_gain(5000)(f))
    rumble /= np.abs(rumble).max()
    hiss /= np.abs(hiss).max()
    hum_f = loop_freq(55, T)
    hum = 0.6 * np.sin(2 * np.pi * hum_f * t) + 0.3 * np.sin(2 * np.pi * 2 * hum_f * t + 0.4)
    flutter = 1 + 0.25 * np.sin(2 * np.pi * loop_freq(17, T) * t) + 0.1 * np.sin(2 * np.pi * loop_freq(5.3, T) * t)
    x = (rumble + 0.1 * hiss + 0.35 * hum) * flutter
    return normalize(np.tanh(1.1 * x / np.abs(x).max()))


def fx_twirly(rng):
    n = nsamp(1.07)
    T = n / SR
    t = taxis(n)
    x = np.zeros(n)
    for base, depth, rate, amp in ((420, 140, 8, 1.0), (630, 180, 12, 0.6), (1260, 90, 8, 0.25)):
        f0 = loop_freq(base, T)
        r = rate / T  # whole number of warbles per loop
        ph = 2 * np.pi * f0 * t - (depth / r) * np.cos(2 * np.pi * r * t) + depth / r
        x += amp * np.sin(ph)
    # a slow swell, one per loop, and a fast whirr
    x *= (0.75 + 0.25 * np.sin(2 * np.pi * t / T)) * (0.7 + 0.3 * np.sin(2 * np.pi * (24 / T) * t))
    return normalize(x)


def fx_siren(rng):
    n = nsamp(1.09)
    T = n / SR
    t = taxis(n)
    x = np.zeros(n)
    for base, swing, amp in ((640.0, 300.0, 1.0), (647.0, 300.0, 0.5)):
        f0 = loop_freq(base, T)
        # rises and falls once per loop; the swing integrates to zero over T
        f = f0 + swing * np.sin(2 * np.pi * t / T - np.pi / 2)
        ph = 2 * np.pi * f0 * t - swing * T * (np.cos(2 * np.pi * t / T - np.pi / 2) - np.cos(-np.pi / 2))
        x += amp * bl_wave(ph, f, "square", top=9000)
    x = fft_filter(x, lowpass_gain(3500, 1))
    return normalize(x)


EFFECTS = {
    "Klaxxon": fx_klaxon,
    "SirenSnd": fx_siren,
    "AddScoreSnd": fx_add_score,
    "PlayerShootSnd": fx_player_shoot,
    "EnemyShootSnd": fx_enemy_shoot,
    "EnemyBounceSnd": fx_enemy_bounce,
    "TwirlySnd": fx_twirly,
    "ThrustSnd": fx_thrust,
    "DingSnd": fx_ding,
    "BlipSnd": fx_blip,
    "EnemyDie": fx_enemy_die,
    "PauseSnd": fx_pause,
    "PbounceSnd": fx_player_bounce,
    "PlayerDieSnd": fx_player_die,
    "WoorpWoorp": fx_woorp,
    "EnemyDieSND1": fx_core_die,
    "EnemyDieSND2": fx_core_blast,
}

# ---------------------------------------------------------------- speech

# name: (length s, text, espeak voice, espeak pitch, start speed, sox effects, echo tail s)
ANNOUNCER = ("en-us+robosoft", 40, "pitch -250 phaser 0.8 0.74 3 0.4 0.6 -t "
             "tremolo 55 35 highpass 180 lowpass 5500 echo 0.8 0.7 70 0.3 140 0.15 echo 0.9 0.8 320 0.25")
SPEECH = {
    "AttractSpeak": (3.19, "Welcome to Varnol. The guardians await.", "en-us+f4", 72, 155,
                     "pitch 120 phaser 0.8 0.74 2 0.5 0.5 -s tremolo 38 30 highpass 250 "
                     "lowpass 7000 echo 0.8 0.8 90 0.3 180 0.15", 0.35),
    "Guardian1Speak": (4.87, "I am the guardian of this city. Turn back, little ship.",
                       "en+m3", 30, 130, "pitch -450 overdrive 4 20 lowpass 4000 "
                       "reverb 60 50 80 100 20", 0.55),
    "Guardian2Speak": (6.44, "You have come far, pilot. But my walls have swallowed stronger ships than yours.",
                       "en+klatt", 45, 140, "pitch -200 tremolo 90 70 flanger 0 3 -3 70 0.4 sine 25 lin "
                       "highpass 120 echo 0.8 0.7 140 0.35", 0.5),
    "Guardian3Speak": (4.97, "Another insect crawls to my gates. I will crush you.",
                       "en+Tweaky", 70, 150, "pitch 350 phaser 0.9 0.8 1.5 0.6 1.2 -t "
                       "highpass 300 echo 0.8 0.8 45 0.5 90 0.3 135 0.2", 0.45),
    "Guardian4Speak": (5.57, "Your weapons are useless here. My core cannot be touched, pilot.",
                       "en+m7", 35, 125, "pitch -320 flanger 5 6 0 90 2 triangle 60 quad "
                       "lowpass 3500 reverb 70 40 100 100 40", 0.6),
    "Guardian5Speak": (4.22, "Leave now, little pilot, or burn with the others.",
                       "en-gb+robosoft", 50, 120, "tremolo 120 90 bandpass 1400 1.2q overdrive 8 30 "
                       "highpass 200 echo 0.8 0.6 220 0.35", 0.5),
    "Guardian6Speak": (4.16, "No ship survives my rings. Yours will be next.",
                       "en+f5", 40, 110, "pitch -180 chorus 0.6 0.9 50 0.4 0.25 2 -t "
                       "60 0.32 0.4 1.3 -s echo 0.8 0.7 300 0.4", 0.6),
    "Guardian7Speak": (5.85, "The swarm obeys me alone. It will tear your ship to pieces.",
                       "en+Storm", 55, 150, "pitch -650 overdrive 6 15 phaser 0.7 0.7 4 0.5 0.3 -s "
                       "lowpass 3200 reverb 80 30 100 100 30", 0.6),
    "Guardian8Speak": (5.38, "I have watched you, pilot. Your luck ends in my city.",
                       "en+grandpa", 60, 130, "tremolo 30 100 pitch -100 highpass 250 lowpass 5000 "
                       "echo 0.8 0.8 400 0.4 800 0.2", 0.6),
    "Guardian9Speak": (6.48, "I am the last guardian. Destroy me, and I will return, again and again.",
                       "en+m1", 25, 125, "DOUBLE overdrive 5 25 flanger 0 2 0 60 0.5 sine 25 lin "
                       "reverb 75 50 100 100 30", 0.6),
    "AproachingWave1": (2.81, "approaching, wave one") + ANNOUNCER[:2] + (130, ANNOUNCER[2], 0.7),
    "AproachingWave2": (2.73, "approaching, wave two") + ANNOUNCER[:2] + (130, ANNOUNCER[2], 0.7),
    "AproachingWave3": (2.75, "approaching, wave three") + ANNOUNCER[:2] + (130, ANNOUNCER[2], 0.7),
    "AproachTheCity": (1.70, "approach the city") + ANNOUNCER[:2] + (150, ANNOUNCER[2], 0.4),
}


def sox_length(path):
    return float(subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout)


def make_speech(name):
    length, text, voice, pitch, speed, fx, tail = SPEECH[name]
    lead = 0.08
    want = length - lead - tail
    raw, dry, wet = (os.path.join(TMP, f"{name}_{s}.wav") for s in ("raw", "dry", "wet"))
    trim = ["silence", "1", "0.01", "0.3%", "fade", "h", "0.01", "reverse",
            "silence", "1", "0.01", "0.3%", "fade", "h", "0.02", "reverse"]
    # find the speaking rate that makes the dry line fill its slot
    tempo = 1.0
    for _ in range(4):
        subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(int(speed)), "-w", raw, text],
                       check=True)
        subprocess.run(["sox", "-R", "-G", raw, dry, "gain", "-n", "-6", "rate", str(SR)] + trim, check=True)
        d = sox_length(dry)
        if abs(d - want) < 0.05:
            break
        new = min(max(speed * d / want, 80), 320)
        if new == speed:
            tempo = d / want
            break
        speed = new
    chain = ["tempo", "-s", f"{tempo:.4f}"] if abs(tempo - 1) > 0.01 else []
    fx = fx.split()
    if fx[0] == "DOUBLE":
        # a low and a high voice, nearly an octave apart, speaking together
        lo, hi = (os.path.join(TMP, f"{name}_{s}.wav") for s in ("lo", "hi"))
        subprocess.run(["sox", "-R", dry, lo] + chain + ["pitch", "-600"], check=True)
        subprocess.run(["sox", "-R", dry, hi] + chain + ["pitch", "500"], check=True)
        subprocess.run(["sox", "-R", "-m", "-v", "0.7", lo, "-v", "0.35", hi, dry], check=True)
        chain, fx = [], fx[1:]
    # the silence padded on before the effects lets echoes and reverb ring out in full
    subprocess.run(["sox", "-R", dry, wet] + chain + ["pad", str(lead), "3", "gain", "-4"] + fx, check=True)
    print(f"  {name}: espeak speed {int(speed)}, tempo {tempo:.2f}, dry line {d:.2f} s")
    x = read_wav(wet)[0]
    return shot_speech(x, nsamp(length))


def shot_speech(x, n):
    x = np.concatenate((x, np.zeros(max(0, n - len(x)))))[:n]
    x = x.copy()
    k = nsamp(0.12)
    x[-k:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(k) + 1) / k)
    # speech has sharp peaks: lift it 6 dB and let the limiter hold the peaks
    x = limit(normalize(x, 5.0)[None, :], -1.0)[0]
    return normalize(fade_edges(x))


# ---------------------------------------------------------------- music

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
        "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    return 12 * (int(name[-1]) + 1) + NOTE[name[:-1]]


def mtof(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def phrase(text):
    """'A4:3 C5:3 r:2 | ...' -> [(midi or None, steps)], steps are sixteenths."""
    out = []
    for tok in text.replace("|", " ").split():
        n, d = tok.split(":")
        out.append((None if n == "r" else midi(n), int(d)))
    return out


CHORD_Q = {"": (0, 4, 7), "m": (0, 3, 7)}


def chord(sym):
    root = sym[:2] if len(sym) > 1 and sym[1] in "#b" else sym[:1]
    return NOTE[root], CHORD_Q[sym[len(root):]]


class Song:
    """A looped arrangement rendered into circular buffers: whatever rings past
    the end of the track (pads, reverb, echoes) wraps around to its start."""

    def __init__(self, seconds, bars, seed):
        self.n = nsamp(seconds)
        self.bars = bars
        self.step = self.n / (bars * 16)
        self.rng = np.random.default_rng(seed)
        self.dry = np.zeros((2, self.n), np.float32)      # drums, lead
        self.ducked = np.zeros((2, self.n), np.float32)   # bass, pad, arp: pumped by the kick
        self.rev = np.zeros(self.n, np.float32)           # reverb send
        self.dly = np.zeros(self.n, np.float32)           # echo send
        self.kicks = []
        self.cache = {}

    # -- placing sounds

    def place(self, buf, pos, sig):
        pos %= self.n
        while sig.shape[-1]:
            m = min(sig.shape[-1], self.n - pos)
            buf[..., pos:pos + m] += sig[..., :m]
            sig = sig[..., m:]
            pos = 0

    def put(self, step, sig, pan=0.0, vol=1.0, bus="dry", rev=0.0, dly=0.0):
        pos = int(round(step * self.step))
        sig = sig * vol
        if sig.ndim == 1:
            th = (pan + 1) * np.pi / 4
            st = np.stack((sig * np.cos(th), sig * np.sin(th))) * np.sqrt(2)
            mono = sig
        else:
            st = sig
            mono = sig.mean(axis=0)
        self.place(self.dry if bus == "dry" else self.ducked, pos, st.astype(np.float32))
        if rev:
            self.place(self.rev, pos, (mono * rev).astype(np.float32))
        if dly:
            self.place(self.dly, pos, (mono * dly).astype(np.float32))

    def cached(self, key, make):
        if key not in self.cache:
            self.cache[key] = make()
        return self.cache[key]

    def secs(self, steps):
        return steps * self.step / SR

    # -- instruments (each returns a mono or stereo array)

    def kick(self):
        def make():
            n = nsamp(0.45)
            t = taxis(n)
            f = 44 + 120 * np.exp(-t / 0.028)
            x = np.sin(phase(f)) * np.minimum(t / 0.0015, 1) * np.exp(-t / 0.22)
            click = svf(self.rng.standard_normal(n), 4000) * np.exp(-t / 0.003) * 0.4
            return fade_edges(np.tanh(1.8 * (x + click)) * 0.75, 0.0005, 0.05)
        return self.cached("kick", make)

    def snare(self):
        def make():
            n = nsamp(0.35)
            t = taxis(n)
            tone = (np.sin(2 * np.pi * 185 * t) + 0.5 * np.sin(2 * np.pi * 330 * t)) * np.exp(-t / 0.06)
            noise = fft_filter(self.rng.standard_normal(n), lambda f: highpass_gain(1200)(f) * lowpass_gain(9000)(f))
            noise = noise / np.abs(noise).max() * np.exp(-t / 0.13)
            return fade_edges(np.tanh(1.2 * (0.5 * tone + noise)) * 0.85, 0.0005, 0.05)
        return self.cached("snare", make)

    def hat(self, open_=False):
        def make():
            n = nsamp(0.32 if open_ else 0.07)
            t = taxis(n)
            metal = sum(np.sign(np.sin(2 * np.pi * f * t)) for f in (205, 296, 365, 522, 540, 800))
            x = 0.5 * metal / 6 + self.rng.standard_normal(n) * 0.5
            x = fft_filter(x, highpass_gain(7000, 3))
            x = x / np.abs(x).max() * np.exp(-t / (0.09 if open_ else 0.018))
            return fade_edges(x * 0.4, 0.0005, 0.01)
        return self.cached(("hat", open_), make)

    def crash(self):
        def make():
            n = nsamp(2.2)
            t = taxis(n)
            x = fft_filter(self.rng.standard_normal(n), highpass_gain(4000, 2))
            x = x / np.abs(x).max() * np.exp(-t / 0.55)
            return fade_edges(x * 0.3, 0.001, 0.2)
        return self.cached("crash", make)

    def tom(self, pitch):
        def make():
            n = nsamp(0.4)
            t = taxis(n)
            f = pitch * (1 + 0.6 * np.exp(-t / 0.04))
            x = np.sin(phase(f)) * np.exp(-t / 0.15) + 0.2 * self.rng.standard_normal(n) * np.exp(-t / 0.01)
            return fade_edges(np.tanh(1.3 * x) * 0.6, 0.0005, 0.05)
        return self.cached(("tom", pitch), make)

    def bass(self, m, steps):
        def make():
            gate = self.secs(steps) * 0.85
            n = nsamp(gate + 0.03)
            t = taxis(n)
            f = mtof(m)
            fc = 200 + 1100 * np.exp(-t / 0.09)
            x = np.zeros(n)
            for det, ph0 in ((-0.004, 0.0), (0.004, 1.7)):
                ff = np.full(n, f * (1 + det))
                x += saw_filtered(phase(ff) + ph0, ff, fc, res=0.3)
            x += 0.8 * np.sin(phase(np.full(n, f)))
            env = np.minimum(t / 0.003, 1) * np.clip((gate + 0.03 - t) / 0.03, 0, 1)
            return x * env * 0.26
        return self.cached(("bass", m, steps), make)

    def pad(self, notes, steps, bright=1.0):
        def make():
            dur = self.secs(steps)
            rel = 0.6
            n = nsamp(dur + rel)
            t = taxis(n)
            out = np.zeros((2, n))
            rng = np.random.default_rng(sum(notes) * 31 + steps)
            for m in notes:
                f = mtof(m)
                for ch in (0, 1):
                    for det in ((-0.006, 0.003) if ch == 0 else (-0.003, 0.007)):
                        ff = np.full(n, f * (1 + det))
                        out[ch] += saw_filtered(phase(ff) + rng.uniform(0, 6.3), ff, 1400 * bright)
            env = np.minimum(t / 0.25, 1) * np.clip(1 - (t - dur) / rel, 0, 1)
            env = np.where(t > dur, env ** 2, env)
            return out * env * 0.05
        return self.cached(("pad", tuple(notes), steps, bright), make)

    def arp(self, m, bright=1.0):
        def make():
            n = nsamp(0.35)
            t = taxis(n)
            f = np.full(n, mtof(m))
            fc = 400 + 4000 * bright * np.exp(-t / 0.05)
            x = square_filtered(phase(f), f, fc)
            return fade_edges(x * np.exp(-t / 0.12) * 0.3, 0.001, 0.03)
        return self.cached(("arp", m, bright), make)

    def lead(self, m, steps, bright=1.0):
        def make():
            gate = self.secs(steps) * 0.92
            rel = 0.12
            n = nsamp(gate + rel)
            t = taxis(n)
            vib = 1 + 0.012 * np.sin(2 * np.pi * 5.6 * t) * np.clip((t - 0.2) / 0.3, 0, 1)
            f = mtof(m) * vib
            fc = (1500 + 2600 * np.exp(-t / 0.18)) * bright
            x = np.zeros(n)
            for det, ph0 in ((-0.005, 0.0), (0.005, 2.1)):
                x += saw_filtered(phase(f * (1 + det)) + ph0, f * (1 + det), fc, res=0.25)
            x += 0.5 * square_filtered(phase(f * 0.5), f * 0.5, fc * 0.7)
            env = np.minimum(t / 0.008, 1) * (0.8 + 0.2 * np.exp(-t / 0.1))
            env *= np.where(t > gate, np.exp(-(t - gate) / (rel / 4)), 1.0)
            return fade_edges(x * env * 0.22, 0.0, 0.01)
        return self.cached(("lead", m, steps, bright), make)

    def bell(self, m, steps):
        def make():
            n = nsamp(min(self.secs(steps) + 1.2, 3.5))
            t = taxis(n)
            f = mtof(m)
            index = 2.2 * np.exp(-t / 0.25) + 0.35
            x = np.sin(2 * np.pi * f * t + index * np.sin(2 * np.pi * f * t))
            x += 0.25 * np.sin(2 * np.pi * f * 4.0 * t) * np.exp(-t / 0.05)
            return fade_edges(x * np.exp(-t / 0.7) * np.minimum(t / 0.002, 1) * 0.3, 0.0, 0.08)
        return self.cached(("bell", m, steps), make)

    # -- parts

    def play_drums(self, bar, pattern, fill=False, crash=False, bar_in_section=0):
        s0 = bar * 16
        ev = []  # (step, kind)
        if pattern in ("hats", "half", "full", "full16", "menu", "build"):
            for s in range(0, 16, 2):
                ev.append((s, "hat", 0.55 if s % 4 == 0 else 0.9))
        if pattern == "half":
            ev += [(0, "kick", 1), (10, "kick", 0.8), (8, "snare", 1)]
        if pattern == "menu":
            ev += [(0, "kick", 1), (7, "kick", 0.6), (10, "kick", 0.85), (4, "snare", 1), (12, "snare", 1)]
            ev += [(s, "hat", 0.35) for s in (3, 11, 15)]
        if pattern in ("full", "full16"):
            ev += [(s, "kick", 1) for s in (0, 4, 8, 12)] + [(4, "snare", 1), (12, "snare", 1)]
            ev += [(s, "ohat", 0.7) for s in (2, 6, 10, 14)]
        if pattern == "full16":
            ev += [(s, "hat", 0.4) for s in range(1, 16, 2)]
            if bar % 2:
                ev.append((14, "kick", 0.7))
        if pattern == "build":
            ev += [(s, "kick", 1) for s in (0, 4, 8, 12)]
            every = (4, 4, 4, 4, 2, 2, 1, 1)[bar_in_section]
            for s in range(0, 16, every):
                ev.append((s, "snare", 0.35 + 0.65 * (bar_in_section * 16 + s) / 128))
        if fill:
            ev = [e for e in ev if e[0] < 8 or e[1] == "hat"]
            ev += [(8, "snare", 0.9), (10, "tom", 190), (11, "tom", 190), (12, "tom", 140),
                   (13, "tom", 140), (14, "snare", 0.9), (15, "snare", 1.0)]
        if crash:
            ev.append((0, "crash", 1))
        for s, kind, v in ev:
            st = s0 + s
            if kind == "kick":
                self.put(st, self.kick(), vol=v)
                self.kicks.append(st)
            elif kind == "snare":
                self.put(st, self.snare(), pan=0.05, vol=v, rev=0.35 * v)
            elif kind == "hat":
                self.put(st, self.hat(), pan=0.35, vol=v * self.rng.uniform(0.85, 1.0), rev=0.05)
            elif kind == "ohat":
                self.put(st, self.hat(True), pan=-0.3, vol=v, rev=0.05)
            elif kind == "tom":
                self.put(st, self.tom(v), pan=0.4 if v > 150 else -0.4, rev=0.25)
            elif kind == "crash":
                self.put(st, self.crash(), pan=-0.2, rev=0.3)

    def play_bass(self, bar, sym, next_sym, pattern):
        if pattern is None:
            return
        pc, _ = chord(sym)
        root = 36 + pc if pc >= 4 else 48 + pc
        s0 = bar * 16
        if pattern == "long":
            self.put(s0, self.bass(root, 16), bus="ducked", vol=0.9)
            return
        if pattern == "eighths":
            notes = [(s, root + (12 if s in (6, 14) else 0), 2) for s in range(0, 16, 2)]
        elif pattern == "gallop":
            notes = [(s, root + (12 if s % 8 == 6 else 0), 1 if s % 4 == 2 or s % 4 == 3 else 2)
                     for s in (0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15)]
        else:  # "menu": dotted rhythm
            notes = [(0, root, 3), (3, root, 3), (6, root + 12, 2), (8, root, 3), (11, root, 3), (14, root + 7, 2)]
        npc, _ = chord(next_sym)
        for s, m, d in notes:
            if s == 14 and pattern == "eighths" and npc != pc:
                m = root + ((npc - pc) % 12 if (npc - pc) % 12 < 7 else (npc - pc) % 12 - 12)  # lead into the next chord
            self.put(s0 + s, self.bass(m, d), bus="ducked")

    def play_pad(self, bar, sym, bright):
        pc, q = chord(sym)
        base = 60 + pc if pc <= 4 else 48 + pc
        notes = [base + i for i in q] + [base + 12 + q[1]]
        self.put(bar * 16, self.pad(notes, 16, bright), bus="ducked", rev=0.45)

    def play_arp(self, bar, sym, bright, vol=1.0, order=(0, 1, 2, 3, 4, 3, 2, 1)):
        pc, q = chord(sym)
        base = 60 + pc if pc <= 4 else 48 + pc
        tones = [base + q[0], base + q[1], base + q[2], base + 12, base + 12 + q[1]]
        for s in range(16):
            m = tones[order[s % len(order)]]
            pan = 0.45 if s % 2 else -0.45
            self.put(bar * 16 + s, self.arp(m, bright), pan=pan, vol=vol * (1.0 if s % 4 == 0 else 0.75),
                     bus="ducked", rev=0.2, dly=0.15)

    def play_melody(self, bar, notes, inst="lead", shift=0, vol=1.0, harmony=None, scale=None, bright=1.0):
        s = bar * 16
        for m, d in notes:
            if m is not None:
                m += shift
                if inst == "lead":
                    self.put(s, self.lead(m, d, bright), vol=vol, rev=0.25, dly=0.3)
                else:
                    self.put(s, self.bell(m, d), pan=-0.15, vol=vol, rev=0.45, dly=0.35)
                if harmony is not None:
                    h = third_below(m, scale)
                    if inst == "lead":
                        self.put(s, self.lead(h, d, bright * 0.8), vol=vol * 0.45, rev=0.3, dly=0.2)
                    else:
                        self.put(s, self.bell(h, d), pan=0.25, vol=vol * 0.5, rev=0.45, dly=0.2)
            s += d

    # -- mixing

    def mixdown(self, rms_db=-12.0):
        n = self.n
        # sidechain: the pumped bus dips after each kick
        duck = np.zeros(n, np.float32)
        m = nsamp(0.35)
        t = taxis(m)
        shape = (np.exp(-t / 0.09) - np.exp(-t / 0.004)).astype(np.float32)
        shape /= shape.max()
        for st in sorted(set(self.kicks)):
            self.place(duck, int(round(st * self.step)), shape)
        gain = 1.0 - 0.45 * np.minimum(duck, 1.0)
        mix = self.dry + self.ducked * gain
        f = np.fft.rfftfreq(n, 1.0 / SR)
        # echo: dotted eighth, ping-pong, darker with each repeat (circular)
        d = int(round(3 * self.step))
        z = np.exp(-2j * np.pi * f * d / SR)
        fb = 0.42 * lowpass_gain(3500, 1)(f)
        left = sum((fb * z) ** k for k in (1, 3, 5, 7))
        right = sum((fb * z) ** k for k in (2, 4, 6, 8))
        spectrum = np.fft.rfft(self.dly.astype(np.float64))
        mix[0] += np.fft.irfft(spectrum * left, n).astype(np.float32)
        mix[1] += np.fft.irfft(spectrum * right, n).astype(np.float32)
        del spectrum
        # reverb: decaying noise tail, one per side, convolved around the loop
        ir_n = nsamp(2.6)
        ti = taxis(ir_n)
        for ch in (0, 1):
            ir = fft_filter(self.rng.standard_normal(ir_n), lowpass_gain(4500, 1)) * np.exp(-6.9 * ti / 2.1)
            ir[:nsamp(0.018)] = 0
            ir /= np.sqrt((ir ** 2).sum())
            wet = np.fft.irfft(np.fft.rfft(self.rev.astype(np.float64)) * np.fft.rfft(ir, n), n)
            mix[ch] += (0.55 * fft_filter(wet, highpass_gain(200, 1))).astype(np.float32)
        mix = fft_filter(mix.astype(np.float64), highpass_gain(28, 2))
        mix *= 10 ** (rms_db / 20) / np.sqrt((mix ** 2).mean())
        return limit(mix, -1.2)


def saw_filtered(ph, freq, fc, res=0.0, top=16000.0):
    """Saw through a two-pole low-pass, built harmonic by harmonic (cutoff may move)."""
    out = np.zeros_like(ph)
    f1 = float(np.min(freq))
    fcmin = float(np.min(fc))
    k = 1
    while k * f1 < top:
        hk = k * freq
        g = 1.0 / np.sqrt(1.0 + (hk / fc) ** 4)
        if res:
            g = g * (1 + res * 2.5 * np.exp(-((hk - fc) / (0.35 * fc)) ** 2))
        if k * f1 > 6 * max(float(np.max(fc)), fcmin):
            break
        out += g / k * np.sin(k * ph)
        k += 1
    return out


def square_filtered(ph, freq, fc, top=16000.0):
    out = np.zeros_like(ph)
    f1 = float(np.min(freq))
    k = 1
    while k * f1 < top and k * f1 < 6 * float(np.max(fc)):
        g = 1.0 / np.sqrt(1.0 + (k * freq / fc) ** 4)
        out += g / k * np.sin(k * ph)
        k += 2
    return out


def third_below(m, scale):
    for d in (3, 4, 5, 2):
        if (m - d) % 12 in scale:
            return m - d
    return m - 3


def limit(x, ceiling_db):
    """Look-ahead peak limiter on 64-sample blocks, linked stereo, circular."""
    c = 10 ** (ceiling_db / 20)
    n = x.shape[-1]
    blk = 64
    pad = (-n) % blk
    peak = np.abs(x).max(axis=0)
    peak = np.concatenate((peak, peak[:pad]))
    need = np.minimum(1.0, c / np.maximum(peak.reshape(-1, blk).max(axis=1), 1e-9))
    for _ in range(6):  # spread each reduction over neighbouring blocks
        need = np.minimum.reduce([need, np.roll(need, 1), np.roll(need, -1)])
        need = np.minimum(need, (need + np.roll(need, 1) + np.roll(need, -1)) / 3)
    centres = np.arange(len(need)) * blk + blk / 2
    pos = np.arange(n)
    g = np.interp(pos, np.concatenate(([centres[-1] - len(need) * blk], centres, [centres[0] + len(need) * blk])),
                  np.concatenate(([need[-1]], need, [need[0]])))
    y = x * g
    reduced = (need < 0.999).mean()
    print(f"  limiter active on {100 * reduced:.1f}% of blocks, deepest {20 * np.log10(need.min()):.1f} dB")
    return np.clip(y, -c, c)


def arrange(song, sections, scale, brightness=1.0):
    bar = 0
    for i, sec in enumerate(sections):
        prog = sec["prog"]
        nxt = sections[(i + 1) % len(sections)]
        mel = sec.get("lead")
        mel_notes = phrase(mel) if mel else None
        if mel_notes:
            assert sum(d for _, d in mel_notes) == 16 * len(prog), (i, sum(d for _, d in mel_notes))
        for b, sym in enumerate(prog):
            nsym = prog[b + 1] if b + 1 < len(prog) else nxt["prog"][0]
            last = b == len(prog) - 1
            fill = last and sec.get("fill", False)
            song.play_drums(bar + b, sec.get("drums", "none"), fill=fill,
                            crash=(b == 0 and sec.get("crash", False)), bar_in_section=b)
            song.play_bass(bar + b, sym, nsym, sec.get("bass"))
            if sec.get("pad", True):
                song.play_pad(bar + b, sym, sec.get("pad_bright", 1.0) * brightness)
            if sec.get("arp"):
                song.play_arp(bar + b, sym, sec.get("arp_bright", 1.0) * brightness, vol=sec.get("arp_vol", 1.0),
                              order=sec.get("arp_order", (0, 1, 2, 3, 4, 3, 2, 1)))
        if mel_notes:
            song.play_melody(bar, mel_notes, inst=sec.get("inst", "lead"), shift=sec.get("shift", 0),
                             vol=sec.get("lead_vol", 1.0), harmony=sec.get("harmony"), scale=scale,
                             bright=brightness)
        bar += len(prog)
    assert bar == song.bars, bar


# The game track: A minor, 128 bars at about 115 bpm, 16 sections of 8 bars.
G_P1 = ["Am", "F", "C", "G"] * 2
G_P2 = ["F", "G", "Am", "Am", "F", "G", "E", "E"]
G_P3 = ["Dm", "F", "Am", "G", "Dm", "F", "E", "E"]
G_P4 = ["F", "C", "Dm", "Am", "F", "C", "G", "E"]
G_A = ("A4:3 C5:3 E5:2 A5:6 G5:2 | F5:3 E5:3 C5:2 A4:8 | G4:3 C5:3 E5:2 G5:4 E5:4 | D5:6 B4:2 D5:4 G5:4 |"
       "A5:3 G5:3 E5:2 C5:4 E5:4 | F5:3 A5:3 C6:2 A5:8 | G5:3 E5:3 C5:2 E5:4 G5:4 | B5:8 D6:4 B5:4")
G_A2 = ("A4:2 C5:2 E5:2 A5:2 E5:2 A5:2 B5:2 C6:2 | A5:6 G5:2 F5:4 E5:2 F5:2 | G5:6 E5:2 C5:4 D5:2 E5:2 |"
        "D5:4 B4:4 G4:4 B4:2 D5:2 | E5:3 A5:3 C6:2 B5:4 A5:4 | C6:3 A5:3 F5:2 A5:8 | G5:3 E5:3 C5:2 G5:4 C6:4 |"
        "B5:6 A5:2 G5:4 D5:4")
G_B = ("C5:4 F5:4 A5:4 G5:4 | B4:4 D5:4 G5:4 F5:4 | E5:12 r:4 | C5:2 D5:2 E5:2 A5:2 G5:4 E5:4 |"
       "F5:4 A5:4 C6:6 A5:2 | B5:4 G5:4 D5:4 B4:4 | G#5:8 E5:4 B4:4 | G#4:4 B4:4 E5:4 G#5:4")
G_C = "F5:8 A5:8 | C6:12 A5:4 | E5:16 | D5:8 B4:8 | A5:8 F5:8 | C5:8 F5:8 | E5:8 G#5:8 | B5:16"
G_D = ("C5:2 A4:2 F4:2 A4:2 C5:4 D5:4 | E5:4 D5:2 C5:2 G4:8 | F4:2 A4:2 D5:4 C5:2 A4:2 F4:4 | E4:6 A4:2 C5:8 |"
       "A4:2 C5:2 F5:4 E5:2 C5:2 A4:4 | G4:4 E4:4 G4:4 C5:4 | B4:4 D5:4 G5:4 F5:4 | E5:6 D5:2 B4:4 G#4:4")
GAME = [
    dict(prog=G_P1, drums="hats", bass="long", arp=True, arp_bright=0.7, pad_bright=0.8),
    dict(prog=G_P1, drums="full", bass="eighths", arp=True, lead=G_A, crash=True),
    dict(prog=G_P1, drums="full", bass="eighths", arp=True, lead=G_A2, harmony=True),
    dict(prog=G_P2, drums="full16", bass="eighths", arp=True, lead=G_B, fill=True),
    dict(prog=G_P1, drums="full", bass="gallop", arp=True, lead=G_A, inst="bell", harmony=True, crash=True),
    dict(prog=G_P3, drums="hats", bass="long", arp=True, arp_bright=0.6, lead=G_C, inst="bell"),
    dict(prog=G_P3, drums="build", bass="eighths", arp=True, lead=G_C, lead_vol=0.8, fill=True),
    dict(prog=G_P1, drums="full16", bass="gallop", arp=True, lead=G_A2, crash=True),
    dict(prog=G_P2, drums="full", bass="eighths", arp=True, lead=G_B, harmony=True, fill=True),
    dict(prog=G_P4, drums="full", bass="gallop", arp=True, lead=G_D, crash=True, arp_order=(0, 2, 4, 2)),
    dict(prog=G_P4, drums="full16", bass="gallop", arp=True, lead=G_D, shift=12, harmony=True, fill=True,
         arp_order=(0, 2, 4, 2)),
    dict(prog=G_P1, drums="full", bass="eighths", arp=True, lead=G_A, crash=True),
    dict(prog=G_P2, drums="full16", bass="eighths", arp=True, lead=G_B, inst="bell", harmony=True),
    dict(prog=G_P3, drums="half", bass="long", arp=True, arp_bright=0.6, lead=G_C, inst="bell", harmony=True,
         fill=True),
    dict(prog=G_P1, drums="full16", bass="gallop", arp=True, lead=G_A2, harmony=True, crash=True, fill=True),
    dict(prog=G_P1, drums="half", bass="long", arp=True, arp_bright=0.5, pad_bright=0.7, lead=G_C.replace(
        "E5:8 G#5:8 | B5:16", "E5:8 D5:8 | B4:16").replace("F5:8 A5:8 | C6:12 A5:4 | E5:16 | D5:8 B4:8 | A5:8 F5:8",
                                                          "C5:8 E5:8 | A5:12 F5:4 | G5:16 | B4:8 D5:8 | C5:8 E5:8"),
         inst="bell", lead_vol=0.7),
]

# The menu track: E minor, 64 bars at about 95 bpm, 8 sections of 8 bars.
M_P1 = ["Em", "C", "G", "D"] * 2
M_P2 = ["Am", "C", "Em", "D", "Am", "C", "B", "B"]
M_P3 = ["C", "D", "Em", "Em", "C", "D", "B", "B"]
M_A = ("B4:4 E5:4 G5:4 F#5:4 | E5:6 G5:2 E5:8 | D5:4 G5:4 B5:4 A5:4 | F#5:12 r:4 |"
       "G5:4 B5:4 E6:6 D6:2 | C6:4 B5:4 G5:8 | B5:4 A5:4 G5:4 D5:4 | F#5:8 A5:4 F#5:4")
M_B = ("A5:6 C6:2 B5:4 A5:4 | G5:6 E5:2 C5:8 | B4:4 E5:4 G5:4 B5:4 | A5:8 F#5:8 |"
       "E5:4 A5:4 C6:6 B5:2 | G5:8 E5:8 | D#5:8 F#5:8 | B5:12 r:4")
M_C = "G5:16 | F#5:8 A5:8 | B5:16 | G5:8 E5:8 | E5:8 G5:8 | A5:16 | F#5:8 D#5:8 | B4:16"
MENU = [
    dict(prog=M_P1, drums="none", bass="long", arp=True, arp_bright=0.55, pad_bright=0.9),
    dict(prog=M_P1, drums="menu", bass="menu", arp=True, arp_bright=0.6, lead=M_A, inst="bell", crash=True),
    dict(prog=M_P1, drums="menu", bass="menu", arp=True, arp_bright=0.7, lead=M_A, lead_vol=0.85,
         harmony=True),
    dict(prog=M_P2, drums="menu", bass="menu", arp=True, lead=M_B, lead_vol=0.85, fill=True),
    dict(prog=M_P3, drums="hats", bass="long", arp=True, arp_bright=0.5, lead=M_C, inst="bell", harmony=True),
    dict(prog=M_P1, drums="menu", bass="menu", arp=True, lead=M_A, lead_vol=0.85, harmony=True, crash=True),
    dict(prog=M_P2, drums="menu", bass="menu", arp=True, lead=M_B, inst="bell", harmony=True, fill=True),
    dict(prog=M_P3, drums="hats", bass="long", arp=True, arp_bright=0.45, pad_bright=0.8),
]

A_MINOR = {0, 2, 4, 5, 7, 9, 11}
E_MINOR = {4, 6, 7, 9, 11, 0, 2}


def make_music(name):
    if name == "musicgame":
        song = Song(267.1, 128, seed=7)
        arrange(song, GAME, A_MINOR)
    else:
        song = Song(162.3, 64, seed=11)
        arrange(song, MENU, E_MINOR, brightness=0.85)
    print(f"  {name}: {240 * song.bars / (song.n / SR):.2f} bpm, {len(song.cache)} distinct notes")
    return song.mixdown()


# ---------------------------------------------------------------- main


def main(args):
    os.makedirs(RES, exist_ok=True)
    want = set(args) or {"effects", "speech", "music"}
    names = []
    for name in EFFECTS:
        if name in want or "effects" in want:
            names.append(("effects", name))
    for name in SPEECH:
        if name in want or "speech" in want:
            names.append(("speech", name))
    for name in ("musicgame", "musicmenu"):
        if name in want or "music" in want:
            names.append(("music", name))
    needs.programs({"oggenc": "vorbis-tools", "oggdec": "vorbis-tools"})
    if any(group == "speech" for group, _ in names):
        needs.programs({"espeak-ng": "espeak-ng", "sox": "sox", "soxi": "sox"})
    for group, name in names:
        # each sound has its own fixed seed, so rebuilding one leaves the others unchanged
        rng = np.random.default_rng(sum(map(ord, name)))
        if group == "effects":
            save(name, EFFECTS[name](rng), quality=5)
        elif group == "speech":
            save(name, make_speech(name), quality=4)
        else:
            save(name, make_music(name), quality=3)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    finally:
        for f in os.listdir(TMP):
            os.remove(os.path.join(TMP, f))
        os.rmdir(TMP)
