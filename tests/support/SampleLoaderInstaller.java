import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * A small stand-in for a mod loader's headless installer.
 *
 * Usage: java -jar loader.jar --install-dir DIR --version ID [--exit CODE] [--partial-output]
 *                              [--read-input] [--hang]
 *
 * Creates DIR/versions/ID/ID.json as a loader installer does, prints its progress on standard
 * output and a notice on standard error, and exits with CODE (default 0). It also records the
 * argument vector it received, NUL-separated, in DIR/installer-arguments.bin so that callers can
 * check what reached it, and its working directory in DIR/installer-directory.txt. With
 * --partial-output its last output has no line break. With --read-input it first reads standard
 * input to its end, as an installer asking a question would; with --hang it then falls silent and
 * never exits.
 */
public final class SampleLoaderInstaller {
    public static void main(String[] args) throws IOException {
        Path installDir = null;
        String version = null;
        int exitCode = 0;
        boolean partialOutput = false;
        boolean readInput = false;
        boolean hang = false;
        for (int i = 0; i < args.length; ++i) {
            String value = i + 1 < args.length ? args[i + 1] : "";
            switch (args[i]) {
                case "--install-dir": installDir = Paths.get(value); ++i; break;
                case "--version": version = value; ++i; break;
                case "--exit": exitCode = Integer.parseInt(value); ++i; break;
                case "--partial-output": partialOutput = true; break;
                case "--read-input": readInput = true; break;
                case "--hang": hang = true; break;
                default: break;
            }
        }
        if (installDir == null || version == null) {
            System.err.println("usage: --install-dir DIR --version ID [--exit CODE] [--partial-output]");
            System.exit(2);
        }

        StringBuilder recorded = new StringBuilder();
        for (String arg : args)
            recorded.append(arg).append('\0');
        Files.write(installDir.resolve("installer-arguments.bin"), recorded.toString().getBytes(StandardCharsets.UTF_8));
        Files.write(installDir.resolve("installer-directory.txt"),
                    System.getProperty("user.dir").getBytes(StandardCharsets.UTF_8));
        if (readInput) {
            System.out.println("Press Enter to continue");
            System.out.flush();
            while (System.in.read() >= 0) {
            }
        }
        if (hang) {
            System.out.println("Waiting for ever");
            System.out.flush();
            try {
                Thread.sleep(Long.MAX_VALUE);
            } catch (InterruptedException e) {
                return;
            }
        }

        System.out.println("Installing loader " + version + " into " + installDir);
        Path versionDir = installDir.resolve("versions").resolve(version);
        Files.createDirectories(versionDir);
        String json = "{\"id\":\"" + version.replace("\\", "\\\\").replace("\"", "\\\"") + "\",\"type\":\"release\"}\n";
        Files.write(versionDir.resolve(version + ".json"), json.getBytes(StandardCharsets.UTF_8));
        System.err.println("notice: sample installer, nothing was downloaded");
        if (partialOutput)
            System.out.print("done without newline");
        else
            System.out.println("Successfully installed loader " + version);
        System.out.flush();
        System.exit(exitCode);
    }
}
