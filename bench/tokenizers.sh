#!/usr/bin/env bash
# The comparison with each language's own tokenizer, run by hand (never by CI): installs the
# tokenizers, their corpora and cloc, builds the native counter unless --counter names one, then
# runs bench/tokenizers.py with the arguments given. The npm packages (parsers and the code they
# read) go into BENCH_DIR/npm, the compiled oracles (Go, Rust, Java, Kotlin, OCaml, Haskell) into
# BENCH_DIR, the corpora that come packed into BENCH_DIR/corpora: all outside the repository.
#
#   bench/tokenizers.sh                        every language
#   bench/tokenizers.sh --only perl --worst 20
#   bench/tokenizers.sh --counter /work/other/build/native/cli/quarvel-count
set -euo pipefail
cd "$(dirname "$0")/.."
export BENCH_DIR="${BENCH_DIR:-/tmp/quarvel-bench}"

# composer, php-pear and php-getid3 bring the PHP files that are measured; openjdk-17-source,
# rust-src, googletest, nmap, ocaml-source, emacs-el and hugs the Java, Rust, C++, Lua, OCaml,
# Emacs Lisp and Haskell. Own readers: clang's lexer, rustc's (rust-src, built here with
# Debian's unicode-xid), javac's (the JDK), kotlinc's (kotlin), OCaml's (ocaml-compiler-libs),
# Emacs's (emacs-nox), GHC's (ghc).
packages=(python3 python3-yaml python3-docutils python3-tinycss2 ruby libppi-perl golang-go php-cli composer php-pear
  php-getid3 shfmt cloc clang openjdk-17-source rust-src librust-unicode-xid-dev googletest nmap ocaml emacs-el hugs
  ocaml-source ocaml-compiler-libs kotlin emacs-nox ghc unzip)
command -v rustc >/dev/null || packages+=(rustc)
# Node.js may come from elsewhere than Debian, with npm in it.
command -v npm >/dev/null || packages+=(nodejs npm)
need=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${need[@]}" >/dev/null
fi

# The parsers, then the packages whose sources are measured: the TSX, Vue, Solidity, Kotlin,
# Swift, C#, C++, Java and CSS that no one here wrote. One install, so that npm keeps them all.
npm_packages=(acorn@8 typescript@5.9.3 web-tree-sitter@0.24.6 tree-sitter-wasms@0.1.13 luaparse@0.3.1
  @solidity-parser/parser@0.20.2 @vue/compiler-sfc@3.5.49 postcss@8.5.35
  @openzeppelin/contracts@5.7.0 @tanstack/react-query@5.109.0 primevue@4.5.5 react-native@0.76.9
  react-native-windows@0.76.17 react-native-paper@5.15.4 @react-navigation/elements@2.9.49
  @react-navigation/stack@7.12.3 expo-modules-core@2.5.0 expo-router@4.0.22 expo-camera@16.1.11
  expo-av@15.1.7 expo-image@2.4.1 expo-notifications@0.29.14 expo-updates@58.0.23 edge-js@23.1.9
  react-native-gesture-handler@3.5.1 react-native-screens@4.31.0 @stripe/stripe-react-native@0.81.0
  vitepress@1.6.4 @nuxt/ui@2.22.1 highlight.js@11.13.0 bootstrap@5.3.9)
mkdir -p "$BENCH_DIR/npm"
if [ "$(cat "$BENCH_DIR/npm/installed" 2>/dev/null)" != "${npm_packages[*]}" ]; then
  npm install --prefix "$BENCH_DIR/npm" --no-save --silent --legacy-peer-deps --ignore-scripts "${npm_packages[@]}"
  echo "${npm_packages[*]}" >"$BENCH_DIR/npm/installed"
fi

# The corpora that come packed: the JDK's sources, Emacs's .el.gz, the OCaml compiler's sources,
# GTK#'s examples.
corpora="$BENCH_DIR/corpora"
if [ ! -d "$corpora/jdk" ]; then
  mkdir -p "$corpora/jdk.new" && unzip -q /usr/lib/jvm/openjdk-17/lib/src.zip -d "$corpora/jdk.new" && mv "$corpora/jdk.new" "$corpora/jdk"
fi
if [ ! -d "$corpora/emacs" ]; then
  (cd /usr/share/emacs/*/lisp && find . -name '*.el.gz' | while read -r f; do
    mkdir -p "$corpora/emacs.new/$(dirname "$f")" && zcat "$f" >"$corpora/emacs.new/${f%.gz}"
  done) && mv "$corpora/emacs.new" "$corpora/emacs"
fi
# GTK#'s examples, C# sources: unpacked, not installed, so that Mono does not come with them.
if [ ! -d "$corpora/gtk-sharp" ]; then
  mkdir -p "$corpora/gtk-sharp.new" && (cd "$corpora/gtk-sharp.new" &&
    apt-get download -qq gtk-sharp2-examples gtk-sharp3-examples && for deb in ./*.deb; do dpkg -x "$deb" .; done &&
    rm ./*.deb) && mv "$corpora/gtk-sharp.new" "$corpora/gtk-sharp"
fi
if [ ! -d "$corpora/ocaml" ]; then
  mkdir -p "$corpora/ocaml.new" && tar -xOf /usr/src/ocaml-source-*.tar --wildcards '*/ocaml_*.orig.tar.gz' |
    tar -xz -C "$corpora/ocaml.new" && mv "$corpora/ocaml.new" "$corpora/ocaml"
fi

# bench/tokenizers.py finds the oracles where they are put here.
(cd bench/oracles && go build -o "$BENCH_DIR/go-comments" go-comments.go)
# rustc_lexer needs unicode-xid, and unic-emoji-char only to recover from an emoji identifier,
# which no valid Rust holds: a stub that finds none stands in for it.
rust="$BENCH_DIR/rust-lexer"
mkdir -p "$rust"
printf 'pub fn is_emoji(_: char) -> bool { false }\n' >"$rust/unic_emoji_char.rs"
build_crate() { rustc -O --crate-type rlib --cap-lints allow -L "$rust" --out-dir "$rust" "$@"; }
build_crate --edition 2015 --crate-name unicode_xid /usr/share/cargo/registry/unicode-xid-0.2.*/src/lib.rs
build_crate --edition 2021 --crate-name unic_emoji_char "$rust/unic_emoji_char.rs"
build_crate --edition 2021 --crate-name rustc_lexer /usr/src/rustc-*/compiler/rustc_lexer/src/lib.rs \
  --extern unicode_xid="$rust/libunicode_xid.rlib" --extern unic_emoji_char="$rust/libunic_emoji_char.rlib"
rustc -O --edition 2021 -L "$rust" --extern rustc_lexer="$rust/librustc_lexer.rlib" \
  -o "$BENCH_DIR/rust-comments" bench/oracles/rust-comments.rs
# javac's scanner, through the packages jdk.compiler does not export.
/usr/lib/jvm/java-17-openjdk-amd64/bin/javac -d "$BENCH_DIR/java-lexer" \
  --add-exports=jdk.compiler/com.sun.tools.javac.{file,parser,util}=ALL-UNNAMED bench/oracles/JavaComments.java
# Kotlin's lexer, from Debian's kotlin-compiler.jar.
/usr/lib/jvm/java-17-openjdk-amd64/bin/javac -cp /usr/share/java/kotlin-compiler.jar -d "$BENCH_DIR/kotlin-lexer" \
  bench/oracles/KotlinComments.java
# OCaml's lexer, from compiler-libs; ocamlopt writes its objects beside the source, so a copy.
mkdir -p "$BENCH_DIR/ocaml-lexer"
cp bench/oracles/ocaml_comments.ml "$BENCH_DIR/ocaml-lexer/"
ocamlopt -I +compiler-libs ocamlcommon.cmxa "$BENCH_DIR/ocaml-lexer/ocaml_comments.ml" -o "$BENCH_DIR/ocaml-comments"
# GHC's lexer, from the ghc package that Debian's ghc holds.
ghc -v0 -package ghc -outputdir "$BENCH_DIR/haskell-lexer" bench/oracles/HaskellComments.hs -o "$BENCH_DIR/haskell-comments"

if [[ " $* " != *" --counter"* ]]; then
  cmake --preset native >/dev/null && cmake --build --preset native -j 6 --target quarvel-count
fi
exec python3 bench/tokenizers.py "$@"
